#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// A stand-in VLX server for end-to-end tests of the client session. It listens on 127.0.0.1 on
// a free port, accepts one client at a time, reads frames (0x02, payload, 0x03) and answers by
// a script that runs on its own thread, so that the client can be pumped on the test's thread.
// Everything the client sent is recorded. The message builders write the session messages'
// layouts byte by byte, independently of the client's own code.
class VlxTestServer
{
public:
    VlxTestServer();
    // Listens on the given address (IPv4 or IPv6 text) and port (0: a free one); when it cannot,
    // Port() is 0 and Error() says why.
    VlxTestServer(const std::string& address, std::uint16_t port);
    ~VlxTestServer();
    VlxTestServer(const VlxTestServer&) = delete;
    VlxTestServer& operator=(const VlxTestServer&) = delete;

    std::uint16_t Port() const { return mPort; }

    // Script steps, run in order by Start. A step that fails ends the script with an error.
    VlxTestServer& Accept(int timeoutMs = 5000);
    // Waits for the client's next frame; fails unless its payload starts with the prefix.
    VlxTestServer& Expect(const std::string& prefix, int timeoutMs = 5000);
    // Sends the payload framed; the builder may use the last payload received.
    VlxTestServer& Send(const std::string& payload);
    VlxTestServer& Reply(std::function<std::string(const std::string& lastReceived)> builder);
    // Sends many payloads framed, packed into large writes.
    VlxTestServer& SendAll(std::vector<std::string> payloads);
    // Sends bytes exactly as given, without framing.
    VlxTestServer& SendRaw(const std::string& bytes);
    VlxTestServer& Pause(int milliseconds);
    // Waits, recording what the client sends, until the condition (read on the server's thread:
    // an atomic of the test, say) holds; fails after timeoutMs.
    VlxTestServer& WaitUntil(std::function<bool()> condition, int timeoutMs = 30000);
    // Waits without reading, so that what the client sends piles up in its buffers.
    VlxTestServer& Hold(int milliseconds);
    // Closes the client's connection (a lost connection); Accept may take the next one. Frames
    // of the closed connection that no Expect took are skipped.
    VlxTestServer& CloseClient();

    // Runs the script on the server's thread. After the last step the thread goes on recording
    // what the client sends until Finish.
    void Start();
    // Waits for the script's end (at most timeoutMs), stops the thread; true when every step
    // succeeded.
    bool Finish(int timeoutMs = 10000);
    // Whether the script has run to its end (successfully or not).
    bool ScriptDone() const { return mScriptDone.load(); }
    // Waits until the script has run to its end or the time is up; returns ScriptDone.
    bool WaitScriptDone(int timeoutMs);
    std::string Error() const;

    // Payloads of every frame received, in order, and every byte received.
    std::vector<std::string> Received() const;
    std::string ReceivedBytes() const;
    // Payloads of the frames received on the n-th connection accepted (from 1), in order.
    std::vector<std::string> ReceivedOn(int connection) const;
    // Number of connections accepted so far.
    int Connections() const { return mConnections.load(); }

    // Session messages. Numbers are written zero-filled, texts blank-padded on the right; a
    // longer value keeps its first characters.
    static std::string Header(const std::string& serviceType, std::uint32_t sequence);
    // "XR": header, ClientId (9, '0'-filled), FirmId (8, blanks), ErrorNumber (5, '0'-filled),
    // then the text.
    static std::string Response(std::uint32_t sequence, const std::string& errorNumber,
                                const std::string& text, const std::string& firmId = "",
                                const std::string& clientId = "");
    // The reply to a login: accepted with the target sequence number, firm and access mode.
    static std::string LoginAccepted(std::uint32_t targetSequence, const std::string& firmId,
                                     const std::string& accessMode);
    static std::string LoginRefused(const std::string& errorNumber, const std::string& text);
    // "MS": header and text.
    static std::string ServerText(std::uint32_t sequence, const std::string& text);
    // "AS": header, five-digit message number, record body.
    static std::string Business(std::uint32_t sequence, std::uint32_t messageNumber, const std::string& body);
    static std::string Frame(const std::string& payload);

    // The fields of a login request ("RS", 99 bytes) by their offsets.
    struct LoginRequest
    {
        std::string loginDate;       // offset 2, 9 characters
        std::string userId;          // offset 11, 10
        std::string passwordDigest;  // offset 21, 12
        std::string protocolVersion; // offset 33, 2
        std::string fileDescription; // offset 35, 64
    };
    static std::optional<LoginRequest> ParseLoginRequest(const std::string& payload);
    // Sequence number (offset 2, 9 digits) of a payload, as text.
    static std::string SequenceText(const std::string& payload);

    static std::string LeftPad(const std::string& text, std::size_t width, char fill);
    static std::string RightPad(const std::string& text, std::size_t width, char fill);

private:
    using Step = std::function<bool()>;

    void Run();
    bool DoAccept(int timeoutMs);
    bool DoExpect(const std::string& prefix, int timeoutMs);
    bool WriteAll(const std::string& bytes);
    // Reads what is there (waiting at most timeoutMs) into the frame parser; false when the
    // connection ended.
    bool ReadSome(int timeoutMs);
    void Fail(const std::string& error);

    int mListenFd = -1;
    int mClientFd = -1;
    std::uint16_t mPort = 0;
    std::vector<Step> mSteps;
    std::thread mThread;
    std::atomic<bool> mStop{false};
    std::atomic<bool> mScriptDone{false};
    std::atomic<int> mConnections{0};

    mutable std::mutex mMutex;
    std::condition_variable mDoneCondition;
    std::string mError;
    std::vector<std::string> mFrames;
    std::vector<int> mFrameConnections; // connection number of each frame
    std::string mBytes;
    std::size_t mNextFrame = 0; // first frame not yet taken by Expect
    std::string mLastReceived;
    std::string mPartial; // bytes of a frame not yet complete
    bool mInFrame = false;
};
