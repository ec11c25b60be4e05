#include "Icmp.h"

#include <QScopeGuard>
#include <QtEndian>
#include <arpa/inet.h>
#include <array>
#include <atomic>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace icmp {

namespace {

using std::chrono::steady_clock;

constexpr char kEchoRequest = 8;
constexpr char kEchoReply = 0;
constexpr qsizetype kHeaderSize = 8;

struct Socket {
    int fd = -1;
    // A raw socket receives every ICMP packet from the peer with its IP header in front; a
    // datagram socket only the replies to its own requests, without the IP header.
    bool raw = false;
};

Socket openSocket() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd >= 0) {
        return {fd, false};
    }
    return {::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP), true};
}

// The Internet checksum: ones' complement of the ones' complement sum of 16-bit words.
quint16 checksum(const QByteArray& data) {
    quint32 sum = 0;
    for (qsizetype i = 0; i + 1 < data.size(); i += 2) {
        sum += qFromBigEndian<quint16>(data.constData() + i);
    }
    if (data.size() % 2 != 0) {
        sum += quint32(quint8(data.back())) << 8;
    }
    while (sum > 0xffff) {
        sum = (sum & 0xffff) + (sum >> 16);
    }
    return quint16(~sum);
}

QByteArray echoRequest(quint16 id, quint16 sequence, const QByteArray& payload) {
    QByteArray packet(kHeaderSize, '\0');
    packet[0] = kEchoRequest;
    qToBigEndian(id, packet.data() + 4);
    qToBigEndian(sequence, packet.data() + 6);
    packet += payload;
    qToBigEndian(checksum(packet), packet.data() + 2);
    return packet;
}

// A reply repeats the request's identifier, sequence and data. A datagram socket's kernel puts
// an identifier of its own into both, so there only sequence and data are compared.
bool isReply(QByteArray packet, const Socket& socket, const QByteArray& request) {
    if (socket.raw && !packet.isEmpty()) {
        packet = packet.mid((packet.at(0) & 0x0f) * 4);
    }
    if (packet.size() != request.size() || packet.at(0) != kEchoReply) {
        return false;
    }
    const qsizetype compared = socket.raw ? 4 : 6;
    return packet.mid(compared) == request.mid(compared);
}

qint32 statusOf(int error) {
    switch (error) {
    case ENETUNREACH:
        return kNetUnreachable;
    case EHOSTUNREACH:
        return kHostUnreachable;
    default:
        return kGeneralFailure;
    }
}

// One echo under way: its socket, the request it sent and, once it ended, its status.
struct Probe {
    Socket socket;
    QByteArray request;
    std::optional<qint32> status;
};

// Sends one echo request to address through a new socket. The probe has no socket when none
// can be opened, and a status at once when the request cannot be sent.
Probe sendRequest(quint32 address, const QByteArray& payload) {
    Probe probe;
    probe.socket = openSocket();
    if (probe.socket.fd < 0) {
        return probe;
    }
    // A new sequence per request, so a late reply to an earlier echo is not taken for this one.
    static std::atomic<quint16> lastSequence{0};
    probe.request = echoRequest(quint16(::getpid()), ++lastSequence, payload);

    // Connected, the socket takes packets from this address only and reports an ICMP error
    // about our request (no route, host unreachable) as the error of a later call.
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_addr.s_addr = htonl(address);
    if (::connect(probe.socket.fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0 ||
        ::send(probe.socket.fd, probe.request.constData(), size_t(probe.request.size()), 0) < 0) {
        probe.status = statusOf(errno);
    }
    return probe;
}

// Reads what arrived on the probe's socket; gives it its status when that was its reply or an
// error.
void readReply(Probe& probe) {
    // Room for the longest IP header and our reply; longer packets are not ours anyway.
    std::array<char, 512> buffer{};
    const ssize_t received = ::recv(probe.socket.fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
    if (received < 0 && errno != EINTR && errno != EAGAIN) {
        probe.status = statusOf(errno);
    } else if (received > 0 && isReply(QByteArray(buffer.data(), qsizetype(received)), probe.socket,
                                       probe.request)) {
        probe.status = kSuccess;
    }
}

// Waits until every probe has its status or the deadline passes; those still waiting then have
// timed out.
void awaitReplies(std::vector<Probe>& probes, steady_clock::time_point deadline) {
    for (;;) {
        std::vector<pollfd> waiting;
        std::vector<Probe*> owners;
        for (Probe& probe : probes) {
            if (!probe.status) {
                waiting.push_back({probe.socket.fd, POLLIN, 0});
                owners.push_back(&probe);
            }
        }
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - steady_clock::now());
        if (waiting.empty() || left.count() <= 0) {
            break;
        }
        const int polled = ::poll(waiting.data(), waiting.size(), int(left.count()));
        if (polled < 0 && errno != EINTR) {
            const qint32 failed = statusOf(errno);
            for (Probe* owner : owners) {
                owner->status = failed;
            }
            break;
        }
        for (std::size_t i = 0; polled > 0 && i < waiting.size(); ++i) {
            if (waiting[i].revents != 0) {
                readReply(*owners[i]);
            }
        }
    }
    for (Probe& probe : probes) {
        if (!probe.status) {
            probe.status = kTimedOut;
        }
    }
}

} // namespace

std::optional<quint32> parseIpv4(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    in_addr address{};
    // inet_pton stops at a NUL, so a text with one inside never reaches it.
    if (bytes.contains('\0') || ::inet_pton(AF_INET, bytes.constData(), &address) != 1) {
        return std::nullopt;
    }
    return ntohl(address.s_addr);
}

std::optional<qint32> echo(quint32 address, const QByteArray& payload,
                           std::chrono::milliseconds timeout) {
    const std::optional<QList<qint32>> statuses = echoAll({address}, payload, timeout);
    if (!statuses) {
        return std::nullopt;
    }
    return statuses->constFirst();
}

std::optional<QList<qint32>> echoAll(const QList<quint32>& addresses, const QByteArray& payload,
                                     std::chrono::milliseconds timeout) {
    const auto deadline = steady_clock::now() + timeout;
    std::vector<Probe> probes;
    probes.reserve(size_t(addresses.size()));
    const auto closeSockets = qScopeGuard([&probes] {
        for (const Probe& probe : probes) {
            if (probe.socket.fd >= 0) {
                ::close(probe.socket.fd);
            }
        }
    });
    for (const quint32 address : addresses) {
        probes.push_back(sendRequest(address, payload));
        if (probes.back().socket.fd < 0) {
            return std::nullopt;
        }
    }
    awaitReplies(probes, deadline);
    QList<qint32> statuses;
    for (const Probe& probe : probes) {
        statuses.append(*probe.status);
    }
    return statuses;
}

} // namespace icmp
