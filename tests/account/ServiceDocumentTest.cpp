#include "account/ServiceDocument.h"
#include "AccountFixtures.h"
#include "account/NodeValues.h"
#include "core/Settings.h"

#include <gtest/gtest.h>

namespace {

using accounttest::expectReadErrors;
using accounttest::fixture;

// ---- Integer conversion -------------------------------------------------------------------

constexpr qint32 kUntouched = 77;

struct IntegerCase {
    const char* text;
    bool converts;
    qint32 value;      // the result, or kUntouched when the text is refused
    const char* error; // "" or the error number the refusal shows
};

const IntegerCase kInt16Cases[] = {
    {"0", true, 0, ""},
    {"32767", true, 32767, ""},
    {"-32768", true, -32768, ""},
    {" 12 ", true, 12, ""},
    {"+5", true, 5, ""},
    {"", false, kUntouched, "13"},
    {"abc", false, kUntouched, "13"},
    {"1.5", false, kUntouched, "13"},
    {"1 2", false, kUntouched, "13"},
    {"-", false, kUntouched, "13"},
    {"32768", false, kUntouched, "6"},
    {"-32769", false, kUntouched, "6"},
    {"99999999999999999999999", false, kUntouched, "6"},
};

const IntegerCase kInt32Cases[] = {
    {"40000", true, 40000, ""},
    {"-2147483648", true, -2147483648LL, ""},
    {"2147483648", false, kUntouched, "6"},
    {"", false, kUntouched, "13"},
};

template <typename Int> void expectConversion(const IntegerCase& c) {
    SCOPED_TRACE(c.text);
    dialogs::Script script;
    Int target = kUntouched;
    EXPECT_EQ(servicedoc::toInteger("SIZE", c.text, target, accounttest::kShowFaults), c.converts);
    EXPECT_EQ(target, c.value);
    if (c.converts) {
        EXPECT_TRUE(script.boxes.isEmpty());
        return;
    }
    expectReadErrors(script, {"SIZE"});
    EXPECT_TRUE(script.texts().value(0).startsWith(
        QStringLiteral("エラー発生\r\n%1 ").arg(QLatin1String(c.error))));
}

class IntegerConversion : public ::testing::Test {
protected:
    void SetUp() override { gAppName = accounttest::kAppName; }
};

TEST_F(IntegerConversion, SixteenBitsRefusesEmptyNonNumericAndOutOfRange) {
    for (const IntegerCase& c : kInt16Cases) {
        expectConversion<qint16>(c);
    }
}

TEST_F(IntegerConversion, ThirtyTwoBitsHoldsSizes) {
    for (const IntegerCase& c : kInt32Cases) {
        expectConversion<qint32>(c);
    }
}

// ---- The common list reader ---------------------------------------------------------------

struct TestRow {
    QString NAME;
    qint16 CODE = 0;
};

// Takes every row but those of code 9, deciding before it reads the fields.
bool readTestRow(const NodeValues& values, TestRow& row) {
    qint16 code = 0;
    values.read("CODE", code);
    if (code == 9) {
        return false;
    }
    row.CODE = code;
    values.read("NAME", row.NAME);
    return true;
}

struct RowListCase {
    const char* file;
    servicedoc::RowLocation where;
    QStringList rows; // "CODE NAME" of each entry
    QStringList errors;
};

void PrintTo(const RowListCase& c, std::ostream* out) {
    *out << c.file;
}

const RowListCase kRowListCases[] = {
    // Rows below the root's first child after a header; the element order within a row does
    // not matter, and a missing value is reported and left empty.
    {"rows_after_header.xml", {1, 1}, {"1 first", "2 second", "3 "}, {"NAME"}},
    // Rows right below the root; a faulty code is reported and left 0; small letters match.
    {"rows_under_root.xml", {0, 0}, {"0 first", "5 second"}, {"CODE"}},
};

class RowList : public ::testing::TestWithParam<RowListCase> {
protected:
    void SetUp() override { gAppName = accounttest::kAppName; }
};

TEST_P(RowList, ReadsEachTakenRowInOrder) {
    const RowListCase& c = GetParam();
    dialogs::Script script;
    QList<TestRow> rows{{QStringLiteral("old"), 1}};
    ASSERT_TRUE(servicedoc::readRowList(fixture(c.file), c.where, rows, readTestRow,
                                        accounttest::kShowFaults));
    QStringList texts;
    for (const TestRow& row : rows) {
        texts.append(QStringLiteral("%1 %2").arg(row.CODE).arg(row.NAME));
    }
    EXPECT_EQ(texts, c.rows);
    expectReadErrors(script, c.errors);
}

INSTANTIATE_TEST_SUITE_P(Documents, RowList, ::testing::ValuesIn(kRowListCases),
                         accounttest::FileCaseName());

TEST(RowListLoad, DocumentThatDoesNotParseKeepsTheListAndSaysNothing) {
    dialogs::Script script;
    QList<TestRow> rows{{QStringLiteral("old"), 1}};
    EXPECT_FALSE(servicedoc::readRowList(fixture("login_not_well_formed.xml"), {1, 0}, rows,
                                         readTestRow, accounttest::kShowFaults));
    EXPECT_EQ(rows.size(), 1);
    EXPECT_TRUE(script.boxes.isEmpty());
}

// ---- Nesting ------------------------------------------------------------------------------

// Text under levels of elements nested inside one another.
QByteArray nestedText(int levels, const QByteArray& text) {
    return QByteArray("<a>").repeated(levels) + text + QByteArray("</a>").repeated(levels);
}

// One row below the root whose NAME holds the text nested so deep.
QByteArray documentWithNestedName(int levels) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><LISTDOC><ROW><CODE>1</CODE><NAME>" +
           nestedText(levels, "deep") + "</NAME></ROW></LISTDOC>";
}

TEST(Nesting, AValueGathersTheTextOfAnyDepthOfElements) {
    dialogs::Script script;
    // Tens of thousands of levels, built without the document check in between.
    const QByteArray row = "<ROW><V>x" + nestedText(60000, "y") + "z</V></ROW>";
    pugi::xml_document document;
    ASSERT_TRUE(document.load_buffer(row.constData(), static_cast<size_t>(row.size())));
    QString text;
    NodeValues(document.first_child(), accounttest::kShowFaults).read("V", text);
    EXPECT_EQ(text, "xyz");
    EXPECT_TRUE(script.boxes.isEmpty());
}

TEST(Nesting, DocumentsNestedFarBeyondTheServicesFailLikeBrokenOnes) {
    const struct {
        int levels;
        bool reads;
    } cases[] = {{10, true}, {200, false}, {60000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levels);
        dialogs::Script script;
        QList<TestRow> rows{{QStringLiteral("old"), 1}};
        EXPECT_EQ(servicedoc::readRowList(documentWithNestedName(c.levels), {0, 0}, rows,
                                          readTestRow, accounttest::kShowFaults),
                  c.reads);
        EXPECT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].NAME, c.reads ? "deep" : "old");
        EXPECT_TRUE(script.boxes.isEmpty());
    }
}

} // namespace
