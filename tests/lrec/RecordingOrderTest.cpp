/*
 * Checks parseOrder on the recorder's comma-separated argument: folder, camera id, minutes,
 * pictures a second and stream address. An account comes from the environment unless the address
 * carries one. Each refused case must give no order and a non-empty error that never holds the
 * password "cam1pw". Each accepted case must give all fields of the order and a stream address
 * without the account.
 */
#include "lrec/RecordingOrder.h"

#include <gtest/gtest.h>

namespace {

const QString kStream =
    QStringLiteral("127.0.0.1:8001/nphMotionJpeg?Resolution=320x240&Quality=Motion");

// Every field after argument has a default, so a refused case gives only its name and argument.
struct OrderCase {
    const char* name;
    QString argument;
    // Expected on success; an empty folder means the argument is refused.
    QString folder = {};
    QString cameraId = {};
    int minutes = 0;
    int rate = 0;
    QString user = {};
    QString password = {};
};

void PrintTo(const OrderCase& c, std::ostream* out) {
    *out << c.name;
}

class ParseOrder : public ::testing::TestWithParam<OrderCase> {};

// The environment's account is "env" / "envpw"; the stream's own account is "view" / "cam1pw".
TEST_P(ParseOrder, ReadsTheArgument) {
    const OrderCase& c = GetParam();
    // The account passed here is used only when the address has none, as AccountFromTheAddress
    // expects "view" and "cam1pw".
    const ParsedOrder parsed = parseOrder(c.argument, "env", "envpw");
    if (c.folder.isEmpty()) {
        EXPECT_FALSE(parsed.order);
        EXPECT_FALSE(parsed.error.isEmpty());
        EXPECT_FALSE(parsed.error.contains("cam1pw")) << parsed.error.toStdString();
        return;
    }
    // ASSERT rather than EXPECT so that the dereference below only happens on an order.
    ASSERT_TRUE(parsed.order) << parsed.error.toStdString();
    const RecordingOrder& order = *parsed.order;
    EXPECT_EQ(order.folder, c.folder);
    EXPECT_EQ(order.cameraId, c.cameraId);
    EXPECT_EQ(order.minutes, c.minutes);
    EXPECT_EQ(order.picturesPerSecond, c.rate);
    EXPECT_EQ(order.user, c.user);
    EXPECT_EQ(order.password, c.password);
    // The address the recorder connects to never carries the account.
    EXPECT_EQ(order.stream.toString(), "http://" + kStream);
}

// The cases show the percent-encoded account is decoded and its comma does not end a field. Spaces
// around numbers are allowed. Minutes must be whole and run from 1 to 10080 (seven days of 1440),
// so 10081 is refused. A rate of 2 is refused while 1 and 3 pass. The folder must be expressible
// in Shift JIS, and the camera id may hold no path separator and may not be "..".
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseOrder,
    ::testing::Values(
        OrderCase{"AccountFromTheEnvironment", "/rec/,C001,5,1,http://" + kStream, "/rec/", "C001",
                  5, 1, "env", "envpw"},
        OrderCase{"AccountFromTheAddress", "/rec/,C001,5,3,http://view:cam1pw@" + kStream, "/rec/",
                  "C001", 5, 3, "view", "cam1pw"},
        OrderCase{"EncodedAccountWithAComma", "/rec/,C001,5,3,http://view:p%40ss,w@" + kStream,
                  "/rec/", "C001", 5, 3, "view", "p@ss,w"},
        OrderCase{"SpacesAroundNumbersAndAWeek", "/録画 ①/,C001, 10080 , 3 ,http://" + kStream,
                  "/録画 ①/", "C001", 10080, 3, "env", "envpw"},
        OrderCase{"TooFewFields", "/rec/,C001,5,http://" + kStream},
        OrderCase{"NoFolder", ",C001,5,1,http://" + kStream},
        OrderCase{"FolderOutsideShiftJis", "/rec/😀/,C001,5,1,http://" + kStream},
        OrderCase{"NoCamera", "/rec/,,5,1,http://" + kStream},
        OrderCase{"CameraWithASeparator", "/rec/,../C001,5,1,http://" + kStream},
        OrderCase{"CameraNamedParent", "/rec/,..,5,1,http://" + kStream},
        OrderCase{"NoMinutes", "/rec/,C001,0,1,http://view:cam1pw@" + kStream},
        OrderCase{"MoreThanAWeek", "/rec/,C001,10081,1,http://view:cam1pw@" + kStream},
        OrderCase{"MinutesWithAFraction", "/rec/,C001,5.0,1,http://view:cam1pw@" + kStream},
        OrderCase{"MinutesNotANumber", "/rec/,C001,five,1,http://view:cam1pw@" + kStream},
        OrderCase{"TwoPicturesASecond", "/rec/,C001,5,2,http://view:cam1pw@" + kStream},
        OrderCase{"NotHttp", "/rec/,C001,5,1,ftp://view:cam1pw@" + kStream},
        OrderCase{"NotAnAddress", "/rec/,C001,5,1,view:cam1pw@nowhere"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
