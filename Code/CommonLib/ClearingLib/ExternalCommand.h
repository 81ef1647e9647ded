#pragma once

#include "BaseBusiness.h"
#include "BaseKey.h"
#include "ClearingExecution.h"
#include "Command.h"
#include "CommandFieldInstances.h"
#include "MDescFormat.h"
#include "MRecord.h"

#include <cstdint>
#include <string>

class DataMgr;

// Command type and issuing user: the first part of every clearing command's envelope.
class IdentifiedCommand : public Command, public IdentifiedCommandAttributes
{
public:
    M_RECORD_FIELDS(IDENTIFIEDCOMMAND_FIELDS)

    IdentifiedCommand() = default;
    explicit IdentifiedCommand(uint32_t commandType) : CommandType(commandType) {}

    M_RECORD_WALKS_DECLARE(IdentifiedCommand)
};

// Envelope of every command a client sends: type, user, system and user keys, user
// sequences, client identifier and client sequence number. Concrete commands walk it first
// and add their own fields.
class ExternalCommand : public IdentifiedCommand, public ExternalCommandAttributes
{
public:
    using ExternalCommandAttributes::GetAttribut;
    using ExternalCommandAttributes::GetTag;

    M_RECORD_FIELDS(EXTERNALCOMMAND_FIELDS)

    ExternalCommand(const ExternalCommand&) = default;
    ExternalCommand& operator=(const ExternalCommand&) = default;
    virtual ~ExternalCommand() = default;

    // Carries the command out against a data manager; false after an error record. The server
    // sets the sending session first: a command without one is refused.
    virtual bool Execute(DataMgr* manager) = 0;

    void SetSession(const ClearingSession* session) { mSession = session; }
    const ClearingSession* GetSession() const { return mSession; }

    M_RECORD_WALKS_DECLARE(ExternalCommand)

protected:
    // Defaults: no user, keys 0:0, sequences 0, identifier and sequence number all '0'.
    explicit ExternalCommand(uint32_t commandType) : IdentifiedCommand(commandType) {}
    ExternalCommand(uint32_t commandType, const BaseKey& systemBaseKey, const BaseKey& userBaseKey,
                    const TypeCommandSequence& userInSequence, const TypeCommandSequence& userOutSequence)
        : IdentifiedCommand(commandType), SystemBaseKey(systemBaseKey), UserBaseKey(userBaseKey),
          UserInSequence(userInSequence), UserOutSequence(userOutSequence)
    {
    }

    // True when the command may execute: a manager and a session are given, the command's
    // user is the session's and, when firm is given, so is that firm. Else an error record.
    bool CheckSender(DataMgr* manager, const char* commandName, const ::BaseKey* firm) const;

private:
    const ClearingSession* mSession = nullptr;
};

// The members of a command with fields of its own, from its field lists: FIELDS every member
// in declaration order, WALKED those the walks visit (named by their member names),
// UNWALKED the others. Declares the fields, the default, all-fields and from-envelope
// constructors, Execute, both walks (envelope first), equality over the envelope and every
// member, and the description.
#define M_EXTERNAL_COMMAND(Class, Type, FIELDS, WALKED, UNWALKED)                                            \
    M_RECORD_FIELDS(FIELDS)                                                                                  \
    Class() : ExternalCommand(Type) {}                                                                       \
    Class(const ::BaseKey& systemBaseKey, const ::BaseKey& userBaseKey,                                      \
          const TypeCommandSequence& userInSequence,                                                         \
          const TypeCommandSequence& userOutSequence FIELDS(M_BUSINESS_PARAM))                               \
        : ExternalCommand(Type, systemBaseKey, userBaseKey, userInSequence, userOutSequence)                 \
              FIELDS(M_BUSINESS_INIT)                                                                        \
    {                                                                                                        \
    }                                                                                                        \
    /* Keeps the envelope whole, its command type included. */                                               \
    Class(const ExternalCommand& envelope FIELDS(M_BUSINESS_PARAM))                                          \
        : ExternalCommand(envelope) FIELDS(M_BUSINESS_INIT)                                                  \
    {                                                                                                        \
    }                                                                                                        \
    bool Execute(DataMgr* manager) override;                                                                 \
    M_RECORD_ATTRIBUTES_DECLARE                                                                              \
    M_RECORD_WALKS_DECLARE(Class)                                                                            \
    static const char* GetTag(uint64_t)                                                                      \
    {                                                                                                        \
        return nullptr;                                                                                      \
    }                                                                                                        \
    M_DESC_FORMAT_MEMBERS

// The definitions of what M_EXTERNAL_COMMAND declares, in the command's source file.
#define M_EXTERNAL_COMMAND_DEFINE(Class, WALKED, UNWALKED)                                                   \
    M_RECORD_DEFINE_ATTRIBUTES(Class, WALKED)                                                                \
    M_RECORD_DEFINE_WALK_BODY_NAMED(                                                                         \
        Class, WALKED, ExternalCommand::ObjectIterator(format);, ExternalCommand::StaticIterator(format);    \
        , static_cast<const ExternalCommand&>(*this) == static_cast<const ExternalCommand&>(other)           \
                                                            UNWALKED(M_RECORD_EQUAL_FIELD))
