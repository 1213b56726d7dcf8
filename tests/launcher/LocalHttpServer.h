// A small HTTP server on 127.0.0.1 inside the test program, answering every request with
// one prepared reply, so the update check can be tried against good, bad, huge and slow
// services without any network.
#pragma once

#include <winsock2.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct PreparedReply
{
    int status = 200;
    std::string body;
    // The Content-Length sent; -1 sends the body's own length, -2 sends none (the body then
    // ends when the connection closes).
    long long contentLength = -1;
    // The GET body goes out in this many pieces with a pause after each.
    int pieces = 1;
    DWORD pauseAfterPiece = 0;
    // How long the server waits before it answers at all, and after the headers before the
    // body.
    DWORD waitBeforeAnswer = 0;
    DWORD waitBeforeBody = 0;
};

class LocalHttpServer
{
public:
    explicit LocalHttpServer(const PreparedReply& reply);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // "127.0.0.1:<port>", as the update check's host setting takes it.
    std::wstring Host() const;
    bool IsListening() const { return m_listener != INVALID_SOCKET; }
    // The request lines received so far ("HEAD /check_update HTTP/1.1").
    std::vector<std::string> RequestLines();
    // Bytes of GET bodies sent so far, over every connection.
    size_t BodyBytesSent() const { return m_bodyBytesSent; }

private:
    void AcceptLoop();
    void Serve(SOCKET client);
    // Sleeps in short steps; false when the server is stopping.
    bool Pause(DWORD milliseconds);
    bool SendAll(SOCKET client, const std::string& bytes);

    PreparedReply m_reply;
    SOCKET m_listener;
    unsigned short m_port;
    std::atomic<bool> m_stopping;
    std::atomic<size_t> m_bodyBytesSent;
    std::thread m_acceptor;
    std::mutex m_lock;
    std::vector<std::thread> m_workers;
    std::vector<SOCKET> m_clients;
    std::vector<std::string> m_requestLines;
};
