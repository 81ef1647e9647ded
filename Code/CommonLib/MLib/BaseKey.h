#pragma once

#include "MIntX.h"
#include "MRecord.h"

#include <cstdint>
#include <string>

// Key of every business record: a session number and an identifier within that session.
// Walked as a nested record of two numbers; written in text as "n:m".
class BaseKey
{
public:
    using Part = MIntX<int32_t, 2147483647, 0, 0>;

#define BASEKEY_FIELDS(X) X((Part), Session) X((Part), Identifier)
    M_RECORD_FIELDS(BASEKEY_FIELDS)
    M_RECORD_ATTRIBUTES_DECLARE
    M_RECORD_ITERATORS_DECLARE
    // Inline: keys are compared in every lookup.
    bool operator==(const BaseKey& other) const
    {
        return true BASEKEY_FIELDS(M_RECORD_EQUAL_FIELD);
    }
    M_RECORD_NOT_EQUAL(BaseKey)

    BaseKey() = default;
    BaseKey(int32_t session, int32_t identifier) : Session(session), Identifier(identifier) {}

    static const char* GetTag(uint64_t i)
    {
        return msCurrentTagList[i];
    }

    // "n:m", decimal, no padding.
    std::string GetString() const;
    // Null when the typed text is a valid key, otherwise the reason.
    static const char* Validate(const std::string& text);
    // A key for a newly created record: (msCurrentSession, msLastIdentifier + 1); the
    // counter stays at 2147483647 once there and restarts at 0 from a negative value.
    static BaseKey NewKey();

    bool operator<(const BaseKey& other) const
    {
        return Session.mValue != other.Session.mValue ? Session.mValue < other.Session.mValue
                                                      : Identifier.mValue < other.Identifier.mValue;
    }

    static int32_t msCurrentSession;
    static int32_t msLastIdentifier;
    static const char* const msDefaultTagList[2];
    static const char* const* msCurrentTagList;
};

// Tag lists records switch to while their key is walked.
extern const char* const BaseBusiness2BaseKeyList[2];
extern const char* const BaseKeyCancelList[2];

// A key field carried under the tags of List: the list is in force for the duration of
// the key's walk.
template <class Key, const char* const* List> class MTagClass : public Key
{
public:
    using Key::Key;
    MTagClass() = default;
    MTagClass(const Key& key) : Key(key) {}

    void ObjectIterator(MObjectFormat& format)
    {
        Switch guard;
        Key::ObjectIterator(format);
    }
    static void StaticIterator(MStaticFormat& format)
    {
        Switch guard;
        Key::StaticIterator(format);
    }

private:
    struct Switch
    {
        const char* const* mSaved = Key::msCurrentTagList;
        Switch() { Key::msCurrentTagList = List; }
        ~Switch() { Key::msCurrentTagList = mSaved; }
    };
};
