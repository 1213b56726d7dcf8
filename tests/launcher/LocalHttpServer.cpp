// The test HTTP server: one thread accepts, one thread serves each connection (a client may
// keep its connection for the next request or open another).
#include "LocalHttpServer.h"

#include <ws2tcpip.h>

// Each failure returns early with m_listener at INVALID_SOCKET, so IsListening reports false and
// no thread starts. Port 0 lets the system pick a free loopback port, which getsockname reads back
// into m_port for Host.
LocalHttpServer::LocalHttpServer(const PreparedReply& reply)
    : m_reply(reply), m_listener(INVALID_SOCKET), m_port(0), m_stopping(false), m_bodyBytesSent(0)
{
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
        return;
    m_listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (m_listener == INVALID_SOCKET)
        return;
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    int length = sizeof(address);
    if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(m_listener, 8) != 0 ||
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        closesocket(m_listener);
        m_listener = INVALID_SOCKET;
        return;
    }
    m_port = ntohs(address.sin_port);
    // The acceptor starts only once the port is known.
    m_acceptor = std::thread(&LocalHttpServer::AcceptLoop, this);
}

// Order matters: m_stopping ends every loop, and joining the acceptor first means no worker is
// added to m_workers while it is walked. Shutting down the recorded sockets wakes workers waiting
// on their clients before they are joined.
LocalHttpServer::~LocalHttpServer()
{
    m_stopping = true;
    if (m_acceptor.joinable())
        m_acceptor.join();
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (SOCKET client : m_clients)
            shutdown(client, SD_BOTH);
    }
    for (std::thread& worker : m_workers)
        worker.join();
    if (m_listener != INVALID_SOCKET)
        closesocket(m_listener);
    WSACleanup();
}

std::wstring LocalHttpServer::Host() const
{
    return L"127.0.0.1:" + std::to_wstring(m_port);
}

// Returns a copy taken under the lock, because workers append while tests read.
std::vector<std::string> LocalHttpServer::RequestLines()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_requestLines;
}

// Steps of 10 ms let a stop be noticed within about 10 ms; the wait rounds up to a multiple of 10,
// so 25 sleeps 30, and 0 sleeps not at all.
bool LocalHttpServer::Pause(DWORD milliseconds)
{
    for (DWORD waited = 0; waited < milliseconds; waited += 10) {
        if (m_stopping)
            return false;
        Sleep(10);
    }
    return !m_stopping;
}

void LocalHttpServer::AcceptLoop()
{
    // select waits at most 20 ms, so m_stopping is checked regularly instead of blocking in
    // accept; Winsock ignores select's first argument.
    while (!m_stopping) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(m_listener, &readable);
        timeval wait = {0, 20000};
        if (select(0, &readable, NULL, NULL, &wait) <= 0)
            continue;
        SOCKET client = accept(m_listener, NULL, NULL);
        if (client == INVALID_SOCKET)
            continue;
        // Recording the socket and starting its worker under one lock keeps m_clients and
        // m_workers consistent for the destructor.
        std::lock_guard<std::mutex> guard(m_lock);
        m_clients.push_back(client);
        m_workers.emplace_back(&LocalHttpServer::Serve, this, client);
    }
}

// send may take only part of the buffer, so it is called until all bytes are out; an error or 0
// gives false.
bool LocalHttpServer::SendAll(SOCKET client, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        const int chunk = send(client, bytes.data() + sent, static_cast<int>(bytes.size() - sent), 0);
        if (chunk <= 0)
            return false;
        sent += static_cast<size_t>(chunk);
    }
    return true;
}

void LocalHttpServer::Serve(SOCKET client)
{
    // pending keeps bytes read past one request's blank line, so a next request already sent on
    // the same connection is not lost.
    std::string pending;
    bool open = true;
    while (open && !m_stopping) {
        // One request's headers (these clients send no request body).
        size_t end;
        while ((end = pending.find("\r\n\r\n")) == std::string::npos) {
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(client, &readable);
            timeval wait = {0, 20000};
            const int ready = select(0, &readable, NULL, NULL, &wait);
            if (m_stopping || ready < 0) {
                open = false;
                break;
            }
            if (ready == 0)
                continue;
            char buffer[2048];
            const int read = recv(client, buffer, sizeof(buffer), 0);
            if (read <= 0) {
                open = false;
                break;
            }
            pending.append(buffer, read);
        }
        if (!open)
            break;
        const std::string request = pending.substr(0, end);
        // Drops the request and its "\r\n\r\n" terminator, keeping anything that follows.
        pending.erase(0, end + 4);
        const std::string line = request.substr(0, request.find("\r\n"));
        {
            std::lock_guard<std::mutex> guard(m_lock);
            // The request line is recorded before any wait, so a test sees it even when the answer
            // is delayed.
            m_requestLines.push_back(line);
        }
        const bool head = line.compare(0, 5, "HEAD ") == 0;
        if (!Pause(m_reply.waitBeforeAnswer))
            break;
        std::string headers = "HTTP/1.1 " + std::to_string(m_reply.status) + " Reply\r\n";
        headers += "Content-Type: application/json\r\n";
        // contentLength -2 sends "Connection: close" and no length, so the body ends when this
        // worker shuts the socket. Any value other than -1 is sent as given, even if it disagrees
        // with the body.
        const bool closeAfter = m_reply.contentLength == -2;
        if (!closeAfter) {
            const long long length =
                m_reply.contentLength == -1 ? static_cast<long long>(m_reply.body.size()) : m_reply.contentLength;
            headers += "Content-Length: " + std::to_string(length) + "\r\n";
        } else {
            headers += "Connection: close\r\n";
        }
        headers += "\r\n";
        if (!SendAll(client, headers))
            break;
        // A HEAD reply is the headers alone, with the same Content-Length a GET would get.
        if (head) {
            if (closeAfter)
                break;
            continue;
        }
        if (!Pause(m_reply.waitBeforeBody))
            break;
        const int pieces = m_reply.pieces > 0 ? m_reply.pieces : 1;
        // Ceiling division: a 10-byte body in 3 pieces has pieceSize 4 and goes out as 4, 4 and 2
        // bytes; an empty body sends nothing, since the loop's bound is 0.
        const size_t pieceSize = (m_reply.body.size() + pieces - 1) / pieces;
        bool sent = true;
        for (size_t offset = 0; sent && offset < m_reply.body.size(); offset += pieceSize) {
            const std::string piece = m_reply.body.substr(offset, pieceSize);
            sent = SendAll(client, piece);
            if (sent)
                m_bodyBytesSent += piece.size();
            sent = sent && Pause(m_reply.pauseAfterPiece);
        }
        if (!sent || closeAfter)
            break;
    }
    // Ends the sending side before closing, which is what ends a close-delimited body for the
    // client.
    shutdown(client, SD_SEND);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The entry is set to INVALID_SOCKET under the lock, so the destructor does not shut down
        // a handle already closed here.
        for (SOCKET& known : m_clients) {
            if (known == client)
                known = INVALID_SOCKET;
        }
    }
    closesocket(client);
}
