#pragma once

#include "NodeValues.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <pugixml.hpp>
#include <utility>

// A data document of the service ("xml/" + company + "/" + user + "_" + kind + ".xml"), parsed
// in memory. The bytes are decoded by the document's own encoding declaration first.
class ServiceDocument {
public:
    // False when the bytes are not a well-formed document, or one nested far deeper than any
    // document of the service.
    bool parse(const QByteArray& bytes);
    // The document element, whatever comes before it (declaration, comments, instructions).
    pugi::xml_node root() const { return m_document.document_element(); }

private:
    QByteArray m_text; // UTF-8, parsed in place: the nodes point into it
    pugi::xml_document m_document;
};

namespace servicedoc {

// Fetches the document of kind for gCid and gUserId, never from a cache; gBusy is set while it
// waits. False on a transfer or HTTP error, without a message: the caller says what failed.
bool fetch(const QString& kind, QByteArray& bytes);

// The child at a position (0-based), or a null node when there is none.
pugi::xml_node childAt(pugi::xml_node parent, int position);

// The row walk: the children of container from position firstRow on, in order, up to the
// first position without a row.
template <typename Visit> void forEachRow(pugi::xml_node container, int firstRow, Visit&& visit) {
    for (pugi::xml_node row = childAt(container, firstRow); row; row = row.next_sibling()) {
        visit(row);
    }
}

// Where a document kind keeps its rows: the container is the root (containerDepth 0) or the
// root's first child (1), and its children before firstRow are not rows.
struct RowLocation {
    int containerDepth = 0;
    int firstRow = 0;
};

pugi::xml_node rowContainer(pugi::xml_node root, const RowLocation& where);

// The common list reader: false when the bytes do not parse. Otherwise target is emptied and
// for each row read(values, entry) fills a new entry; it returns false to skip the row (decide
// before reading fields, so a skipped row reports nothing). Taken entries keep document order.
// Faulty values go to report.
template <typename Entry, typename Read>
bool readRowList(const QByteArray& bytes, const RowLocation& where, QList<Entry>& target,
                 Read&& read, const Reporter& report) {
    ServiceDocument document;
    if (!document.parse(bytes)) {
        return false;
    }
    target.clear();
    forEachRow(rowContainer(document.root(), where), where.firstRow, [&](pugi::xml_node row) {
        const NodeValues values(row, report);
        Entry entry{};
        if (read(values, entry)) {
            target.append(std::move(entry));
        }
    });
    return true;
}

// fetch and readRowList: false, silently, when the document cannot be loaded.
template <typename Entry, typename Read>
bool loadRowList(const QString& kind, const RowLocation& where, QList<Entry>& target, Read&& read,
                 const Reporter& report) {
    QByteArray bytes;
    return fetch(kind, bytes) &&
           readRowList(bytes, where, target, std::forward<Read>(read), report);
}

} // namespace servicedoc
