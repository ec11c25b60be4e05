/*
 * Builds a user's login XML from the database. A small writer appends indented, CRLF-ended lines
 * to one string. The company, the camera list and the selection list are each written by their own
 * function, in that order, and every camera or selection carries its preset list. The element name
 * arrays are matched to query columns by position, so a column added to a query needs its element
 * name at the same index.
 */
#include "LoginDocument.h"

#include "common/Markup.h"
#include "store/Database.h"

#include <array>

namespace demo {
namespace {

// Six names for the six columns of writeCompany's query, in the same order.
constexpr std::array companyElements = {"COMPANYNM", "RECUMU", "RECSIZE", "KENGEN", "SPFLG", "BID"};
constexpr std::array cameraElements = {"USERBID",     "USERBURL",       "USERBNM",     "USERCAMID",
                                       "USERCAMUID",  "USERCAMPWD",     "USERCAMNM",   "USERCAMURL",
                                       "USERCAMGURL", "USERCAMPORT",    "USERCAMTYPE", "USERSOUND",
                                       "USERRECMODE", "USERRECSTRGSIZE"};
// The two leading names take l.page and l.pos, and the other fourteen match cameraColumns. That is
// why the camera ID is row[5] here and row[3] in the camera list.
constexpr std::array selectionElements = {
    "SELPAGE",    "SELPOS",    "SELBID",     "SELBURL",       "SELBNM",     "SELCAMID",
    "SELCAMUID",  "SELCAMPWD", "SELCAMNM",   "SELCAMURL",     "SELCAMGURL", "SELCAMPORT",
    "SELCAMTYPE", "SELSOUND",  "SELRECMODE", "SELRECSTRGSIZE"};

// The camera's own columns, in the order of the camera and selection elements after the store.
constexpr std::string_view cameraColumns =
    "s.bid, s.burl, s.bnm, c.camid, c.uid, c.pwd, c.name, c.url, c.gurl, c.port, c.type, "
    "c.sound, c.recmode, c.recstrgsize";

// Tracks the nesting depth: every open must be matched by a close, or all later lines are indented
// wrongly.
class XmlWriter {
public:
    XmlWriter() { out_ = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"; }
    void open(const char* name) {
        line("<" + std::string(name) + ">");
        ++depth_;
    }
    void close(const char* name) {
        --depth_;
        line("</" + std::string(name) + ">");
    }
    void value(const char* name, const std::string& text) {
        // Only the text is escaped; element names are written as given.
        line("<" + std::string(name) + ">" + escapeMarkup(text) + "</" + name + ">");
    }
    // Value elements named by the list, with the row's texts in order.
    template <size_t N> void values(const std::array<const char*, N>& names, const Row& row) {
        for (size_t i = 0; i < N; ++i) {
            // row.at throws if the row has fewer columns than there are names.
            value(names[i], row.at(i));
        }
    }
    const std::string& text() const { return out_; }

private:
    // Each open level adds two spaces; a value inside INETINF1/CAMLIST/CAM/PRESETLIST/PRESET is
    // indented by ten.
    void line(const std::string& text) { out_ += std::string(2 * depth_, ' ') + text + "\r\n"; }

    std::string out_;
    int depth_ = 0;
};

// All eight slots in order, a free one as number 0 without a name: the client takes the presets
// by their position in the list, so a slot after a free one must not move up.
void writePresets(XmlWriter& xml, Database& db, const std::string& cid, const std::string& camid) {
    constexpr int slots = 8;
    std::array<Row, slots> presets;
    // Every slot starts as number 0 with an empty name. With only slots 1 and 3 stored, the list
    // reads stored, free, stored, then five free.
    presets.fill({"0", ""});
    for (const Row& preset : db.rows("SELECT slot, preno, prenm FROM presets WHERE cid = ? AND "
                                     "camid = ? AND slot BETWEEN 1 AND 8",
                                     {cid, camid})) {
        // The query limits slots to 1..8, which map to indexes 0..7.
        presets.at(std::stoul(preset[0]) - 1) = {preset[1], preset[2]};
    }
    xml.open("PRESETLIST");
    for (const Row& preset : presets) {
        xml.open("PRESET");
        xml.value("PRENO", preset[0]);
        xml.value("PRENM", preset[1]);
        xml.close("PRESET");
    }
    xml.close("PRESETLIST");
}

void writeCompany(XmlWriter& xml, Database& db, const std::string& cid, const std::string& userid) {
    xml.open("COMPANY");
    // If no row matches, COMPANY is written empty.
    for (const Row& row : db.rows("SELECT c.name, c.recumu, c.recsize, u.kengen, u.spflg, c.bid "
                                  "FROM company c JOIN users u ON u.cid = c.cid "
                                  "WHERE c.cid = ? AND u.userid = ?",
                                  {cid, userid})) {
        xml.values(companyElements, row);
    }
    xml.close("COMPANY");
}

void writeCameras(XmlWriter& xml, Database& db, const std::string& cid) {
    xml.open("CAMLIST");
    const std::string sql = "SELECT " + std::string(cameraColumns) +
                            " FROM cameras c JOIN stores s ON s.cid = c.cid AND s.bid = c.bid "
                            "WHERE c.cid = ? ORDER BY s.ordering, s.bid, c.ordering, c.camid";
    // The inner join drops any camera whose store row is missing. Sorting by store first keeps
    // each store's cameras together.
    for (const Row& row : db.rows(sql, {cid})) {
        xml.open("CAM");
        xml.values(cameraElements, row);
        writePresets(xml, db, cid, row[3]);
        xml.close("CAM");
    }
    xml.close("CAMLIST");
}

void writeSelections(XmlWriter& xml, Database& db, const std::string& cid,
                     const std::string& userid) {
    xml.open("SELLIST");
    const std::string sql = "SELECT l.page, l.pos, " + std::string(cameraColumns) +
                            " FROM selections l"
                            " JOIN cameras c ON c.cid = l.cid AND c.camid = l.camid"
                            " JOIN stores s ON s.cid = c.cid AND s.bid = c.bid"
                            " WHERE l.cid = ? AND l.userid = ? ORDER BY l.page, l.pos";
    // Selections whose camera or store is gone drop out through the joins. Rows come page by page,
    // and by position within each page.
    for (const Row& row : db.rows(sql, {cid, userid})) {
        xml.open("SEL");
        xml.values(selectionElements, row);
        writePresets(xml, db, cid, row[5]);
        xml.close("SEL");
    }
    xml.close("SELLIST");
}

} // namespace

std::string buildLoginDocument(Database& db, const std::string& cid, const std::string& userid) {
    XmlWriter xml;
    xml.open("INETINF1");
    writeCompany(xml, db, cid, userid);
    writeCameras(xml, db, cid);
    writeSelections(xml, db, cid, userid);
    xml.close("INETINF1");
    return xml.text();
}

} // namespace demo
