#include "ServiceDocument.h"

#include "core/RequestChannel.h"
#include "core/ServiceAddresses.h"
#include "core/Settings.h"
#include "platform/base/HttpTransfer.h"
#include "platform/base/TextCodec.h"

bool ServiceDocument::parse(const QByteArray& bytes) {
    m_document.reset();
    m_text = textcodec::decodeByDeclaration(bytes).toUtf8();
    // The default options drop indentation, so children are counted as the service means them.
    return static_cast<bool>(
        m_document.load_buffer_inplace(m_text.data(), static_cast<size_t>(m_text.size()),
                                       pugi::parse_default, pugi::encoding_utf8));
}

namespace servicedoc {

bool fetch(const QString& kind, QByteArray& bytes) {
    // The wait keeps the user interface running; gBusy keeps its commands from starting a
    // second login or request meanwhile.
    HttpTransfer inet;
    if (!FetchBytes(inet, service::documentUrl(gCid, gUserId, kind))) {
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
