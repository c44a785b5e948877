// A C runtime locale whose decimal separator is a comma, for tests that show
// the program's numbers do not depend on it.
#pragma once

#include <clocale>

namespace testsupport {

// Switches the C runtime to the first such locale this system has, and back
// to "C" when it goes. Name() is null when the system has none.
class CommaLocale {
 public:
  CommaLocale() {
    for (const char* name : {"German_Germany.1252", "German", "de-DE", "de_DE.UTF-8", "French", "fr-FR"})
      if (std::setlocale(LC_ALL, name) && std::localeconv()->decimal_point[0] == ',') {
        name_ = name;
        return;
      }
    std::setlocale(LC_ALL, "C");
  }
  ~CommaLocale() { std::setlocale(LC_ALL, "C"); }
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

  const char* Name() const { return name_; }

 private:
  const char* name_ = nullptr;
};

}  // namespace testsupport
