#include "ServiceDocument.h"

#include "core/RequestChannel.h"
#include "core/ServiceAddresses.h"
#include "core/Settings.h"
#include "platform/base/HttpTransfer.h"
#include "platform/base/TextCodec.h"

namespace {

// The service's documents nest a handful of levels (root, list, row, value, preset list,
// preset, value); anything far deeper is not one of them.
constexpr int kMaxNesting = 64;

// Stops the walk at the first node nested deeper than kMaxNesting.
class NestingCheck : public pugi::xml_tree_walker {
public:
    bool for_each(pugi::xml_node&) override { return depth() < kMaxNesting; }
};

} // namespace

bool ServiceDocument::parse(const QByteArray& bytes) {
    m_document.reset();
    m_text = textcodec::decodeByDeclaration(bytes).toUtf8();
    // The default options drop indentation, so children are counted as the service means them.
    if (!m_document.load_buffer_inplace(m_text.data(), static_cast<size_t>(m_text.size()),
                                        pugi::parse_default, pugi::encoding_utf8)) {
        return false;
    }
    // A document nested past any real one fails like one that does not parse, so no reader
    // meets tens of thousands of levels.
    NestingCheck nesting;
    return m_document.traverse(nesting);
}

namespace servicedoc {

bool fetch(const QString& kind, QByteArray& bytes) {
    // The wait keeps the user interface running; gBusy keeps its commands from starting a
    // second login or request meanwhile.
    HttpTransfer inet;
    if (!FetchBytes(inet, service::documentUrl(gCid, gUserId, kind), kDocumentLimit)) {
        return false;
    }
    bytes = inet.body();
    return true;
}

pugi::xml_node childAt(pugi::xml_node parent, int position) {
    pugi::xml_node child = parent.first_child();
    for (int i = 0; i < position && child; ++i) {
        child = child.next_sibling();
    }
    return child;
}

pugi::xml_node rowContainer(pugi::xml_node root, const RowLocation& where) {
    pugi::xml_node container = root;
    for (int depth = 0; depth < where.containerDepth; ++depth) {
        container = container.first_child();
    }
    return container;
}

} // namespace servicedoc
