#pragma once
// Helpers of the tests of the session's store and feed: record bodies in the wire form, the
// handlers called over them, an accepted login, and fake data sources.

#include "FakeView.h"
#include "MMsgFormat.h"
#include "SessionFixture.h"
#include "TrdFirmId.h"
#include "VLXEventManager.h"
#include "VlxTestServer.h"

#include <string>
#include <vector>

// The wire body of a record, as the server writes it: firm codes in their stored form.
template <class T> std::string WireBody(T record)
{
    const bool saved = TrdFirmId::sMsgFormatOutputIn4DigitForm;
    TrdFirmId::sMsgFormatOutputIn4DigitForm = true;
    MMsgWriter writer;
    record.ObjectIterator(writer);
    TrdFirmId::sMsgFormatOutputIn4DigitForm = saved;
    return std::string(writer.GetBuffer(), writer.GetBufferLen());
}

// Calls a handler of the session over a body, with a message number when it takes one.
template <class Handler>
void Deliver(VLXEventManager& session, Handler handler, std::string body, int32_t number)
{
    MMsgFormat reader(body.data(), static_cast<int32_t>(body.size()), false);
    (session.*handler)(reader, TypeMsgNumber(number));
}
template <class Handler> void Deliver(VLXEventManager& session, Handler handler, std::string body)
{
    MMsgFormat reader(body.data(), static_cast<int32_t>(body.size()), false);
    (session.*handler)(reader);
}

// An accepted login answer: logged in as firm "0042" with the access mode, loading until the
// target.
inline void LogIn(VLXEventManager& session, const std::string& access, uint32_t target = 0)
{
    const std::string reply = VlxTestServer::LoginAccepted(target, "0042", access);
    bool continueLoop = true;
    session.ProcessLoginResponse(reply.data(), reply.size(), continueLoop);
}

// A session without connections (no ini), logged in as a read-write user.
class StoreFixture : public SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        MakeSession();
        LogIn(*session, "2");
    }
};
