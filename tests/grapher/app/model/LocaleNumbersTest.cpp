// The numbers the evaluation panel, the data table and the function-list
// file read and write, under a C runtime locale whose decimal separator is a
// comma: "." stays the decimal point.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "app/model/DecimalText.h"
#include "app/model/MainU_Eval.h"
#include "app/model/MainU_FuncFile.h"
#include "app/model/ThNghiemU_Fit.h"

using namespace kx;

TEST(LocaleFreeNumbers, RegionalSettingsChangeNothing) {
  // A C runtime locale whose decimal separator is a comma, if this system has one.
  const char* found = nullptr;
  for (const char* name : {"German_Germany.1252", "German", "de-DE", "de_DE.UTF-8", "French", "fr-FR"})
    if (std::setlocale(LC_ALL, name) && std::localeconv()->decimal_point[0] == ',') {
      found = name;
      break;
    }
  if (!found) {
    std::setlocale(LC_ALL, "C");
    GTEST_SKIP() << "no locale with a decimal comma here";
  }
  long double field = 0, fileValue = 0;
  const bool fieldRead = TryParseFieldNumber("1.5", field);
  const bool commaRead = TryParseFieldNumber("1,5", field);
  const bool fileRead = TryParseFuncFileReal("2.50000000000000E-0001", fileValue);
  const std::string panel = FormatEvalValue(1.0L / 3);
  const std::string panelLong = FormatEvalValue(1234.5L);
  const std::string table = TNNumberText(-0.125L);
  const std::string file = FuncFileReal(0.01L);
  std::setlocale(LC_ALL, "C");
  EXPECT_TRUE(fieldRead) << found;
  EXPECT_FALSE(commaRead) << found;
  EXPECT_EQ(field, 1.5L);
  EXPECT_TRUE(fileRead);
  EXPECT_EQ(fileValue, 0.25L);
  EXPECT_EQ(panel, "0.33333");
  EXPECT_EQ(panelLong, "1234.5");
  EXPECT_EQ(table, "-0.125");
  EXPECT_EQ(file, " 1.00000000000000E-0002");
}
