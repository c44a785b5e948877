// The numbers the evaluation panel, the data table and the function-list
// file read and write, under a C runtime locale whose decimal separator is a
// comma: "." stays the decimal point.
#include <gtest/gtest.h>

#include <string>

#include "app/model/DecimalText.h"
#include "app/model/MainU_Eval.h"
#include "app/model/MainU_FuncFile.h"
#include "app/model/ThNghiemU_Fit.h"
#include "CommaLocale.h"

using namespace kx;

TEST(LocaleFreeNumbers, RegionalSettingsChangeNothing) {
  long double field = 0, fileValue = 0;
  bool fieldRead, commaRead, fileRead;
  std::string panel, panelLong, table, file;
  const char* found;
  {
    const testsupport::CommaLocale comma;
    found = comma.Name();
    if (!found) GTEST_SKIP() << "no locale with a decimal comma here";
    fieldRead = TryParseFieldNumber("1.5", field);
    commaRead = TryParseFieldNumber("1,5", field);
    fileRead = TryParseFuncFileReal("2.50000000000000E-0001", fileValue);
    panel = FormatEvalValue(1.0L / 3);
    panelLong = FormatEvalValue(1234.5L);
    table = TNNumberText(-0.125L);
    file = FuncFileReal(0.01L);
  }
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
