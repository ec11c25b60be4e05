/*
 * Creates the service's tables in one SQL script run through Database: companies and their users,
 * stores, cameras with their presets and device settings, each user's camera choice per page and
 * position, timer and weekday recording bookings, recorded files, a table of folders named
 * removals, and logouts. Most tables are keyed by the company ID cid together with an ID within
 * that company, so the same user or camera ID can exist under several companies.
 */
#include "Schema.h"

#include "Database.h"

namespace demo {

// Few constraints on purpose: tests store odd values (positions outside the page, large sizes)
// to see how the client copes with them. A booking's row names its recording's folder, so row
// numbers are never used again.
void createSchema(Database& db) {
    // Every statement uses IF NOT EXISTS, so the script can run at each start: tables and the
    // index already there keep their rows, and a column added here does not reach a table that
    // already exists. The composite keys allow one preset per camera slot, one camera per user,
    // page and position, and one recorded file per kind, booking and stamp. The index on (cid,
    // camid) serves lookups of a camera's files, which the key cannot serve because it starts with
    // kind. logouts has INTEGER PRIMARY KEY without AUTOINCREMENT, so in SQLite the id of a
    // deleted newest row may be given out again.
    db.runScript(R"sql(
CREATE TABLE IF NOT EXISTS company (
    cid TEXT PRIMARY KEY, name TEXT NOT NULL DEFAULT '', recumu INTEGER NOT NULL DEFAULT 0,
    recsize INTEGER NOT NULL DEFAULT 0, bid TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS users (
    cid TEXT NOT NULL, userid TEXT NOT NULL, pwd TEXT NOT NULL, name TEXT NOT NULL DEFAULT '',
    kengen INTEGER NOT NULL DEFAULT 0, spflg INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (cid, userid));
CREATE TABLE IF NOT EXISTS stores (
    cid TEXT NOT NULL, bid TEXT NOT NULL, burl TEXT NOT NULL DEFAULT '',
    bnm TEXT NOT NULL DEFAULT '', ordering INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (cid, bid));
CREATE TABLE IF NOT EXISTS cameras (
    cid TEXT NOT NULL, camid TEXT NOT NULL, bid TEXT NOT NULL, uid TEXT NOT NULL DEFAULT '',
    pwd TEXT NOT NULL DEFAULT '', name TEXT NOT NULL DEFAULT '', url TEXT NOT NULL DEFAULT '',
    gurl TEXT NOT NULL DEFAULT '', port TEXT NOT NULL DEFAULT '', type TEXT NOT NULL DEFAULT '',
    sound INTEGER NOT NULL DEFAULT 0, recmode INTEGER NOT NULL DEFAULT 0,
    recstrgsize INTEGER NOT NULL DEFAULT 0, ordering INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (cid, camid));
CREATE TABLE IF NOT EXISTS presets (
    cid TEXT NOT NULL, camid TEXT NOT NULL, slot INTEGER NOT NULL, preno INTEGER NOT NULL,
    prenm TEXT NOT NULL DEFAULT '', PRIMARY KEY (cid, camid, slot));
CREATE TABLE IF NOT EXISTS selections (
    cid TEXT NOT NULL, userid TEXT NOT NULL, page INTEGER NOT NULL, pos INTEGER NOT NULL,
    camid TEXT NOT NULL, PRIMARY KEY (cid, userid, page, pos));
CREATE TABLE IF NOT EXISTS camera_devices (
    cid TEXT NOT NULL, camid TEXT NOT NULL, audio_output INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (cid, camid));
CREATE TABLE IF NOT EXISTS timer_bookings (
    id INTEGER PRIMARY KEY AUTOINCREMENT, cid TEXT NOT NULL, camid TEXT NOT NULL,
    frtime TEXT NOT NULL, totime TEXT NOT NULL, frcnt INTEGER NOT NULL DEFAULT 0,
    quality INTEGER NOT NULL DEFAULT 1, size INTEGER NOT NULL DEFAULT 1,
    senflg INTEGER NOT NULL DEFAULT 0,
    senrec1 INTEGER NOT NULL DEFAULT 0, senrec2 INTEGER NOT NULL DEFAULT 0,
    recstatus INTEGER NOT NULL DEFAULT 0, recsize INTEGER NOT NULL DEFAULT 0,
    cnt INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS weekday_bookings (
    id INTEGER PRIMARY KEY AUTOINCREMENT, cid TEXT NOT NULL, camid TEXT NOT NULL,
    youbi INTEGER NOT NULL, frtime TEXT NOT NULL, totime TEXT NOT NULL,
    frcnt INTEGER NOT NULL DEFAULT 0, quality INTEGER NOT NULL DEFAULT 1,
    size INTEGER NOT NULL DEFAULT 1,
    senflg INTEGER NOT NULL DEFAULT 0, senrec1 INTEGER NOT NULL DEFAULT 0,
    senrec2 INTEGER NOT NULL DEFAULT 0, recstatus INTEGER NOT NULL DEFAULT 0,
    recsize INTEGER NOT NULL DEFAULT 0, cnt INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS recording_files (
    kind TEXT NOT NULL, booking INTEGER NOT NULL, cid TEXT NOT NULL, camid TEXT NOT NULL,
    stamp TEXT NOT NULL, avinm TEXT NOT NULL, jpgnm TEXT NOT NULL,
    bytes INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (kind, booking, stamp));
CREATE INDEX IF NOT EXISTS recording_files_camera ON recording_files (cid, camid);
CREATE TABLE IF NOT EXISTS removals (folder TEXT PRIMARY KEY);
CREATE TABLE IF NOT EXISTS logouts (
    id INTEGER PRIMARY KEY, cid TEXT NOT NULL, userid TEXT NOT NULL, time TEXT NOT NULL);
)sql");
}

} // namespace demo
