#pragma once
// Field types, field lists and attribute names of the command envelope (IdentifiedCommand,
// ExternalCommand), of the allocation commands and of the agreement and allocation-key
// commands. A command record lists its members with these field lists, derives from the
// attribute-name class (the class descriptor reads its names) and generates its walk with
// M_RECORD_WALKS_NAMED:
//
//   class IdentifiedCommand : public IdentifiedCommandAttributes
//   {
//   public:
//       M_RECORD_FIELDS(IDENTIFIEDCOMMAND_FIELDS)
//       M_RECORD_WALKS_NAMED(IdentifiedCommand, IDENTIFIEDCOMMAND_FIELDS)
//   };

#include "BaseKey.h"
#include "MBaseObjects.h"
#include "MEnum.h"
#include "MIntX.h"
#include "MLPString.h"
#include "MStringInt.h"
#include "MZString.h"
#include "RowFieldInstances.h"
#include "TradeAllocationTypes.h"

#include <cstdint>

using TypeCommandEnum = MEnum<uint32_t, EnumCommandEnumType, 126>;
using TypeCommandUserId = MZString<10, MValAccept>;
using TypeCommandSequence = MIntX<int32_t, 2147483647, -1, 0>;
using TypeClientIdentifier = MLPString<9, '0', MValAccept>;
using TypeClientSequenceNumber = MStringInt<9, '0', false, MBase10>;
// Quantity of a new allocation: 0..2147483647.
using TypeCommandVolume = MIntX<int32_t, 2147483647, 0, 0>;

// Command types the client sends.
enum : uint32_t
{
    CommandTypeUpdateAgreement = 86,
    CommandTypeDeleteAgreement = 87,
    CommandTypeDeleteAllocationKey = 88,
    CommandTypeUpdateAllocationKey = 89,
    CommandTypeNewAllocation = 93,
    CommandTypeCancelAllocation = 94,
};

// The command type is named "IdentifiedCommand" by the walk.
#define IDENTIFIEDCOMMAND_FIELDS(X) X((TypeCommandEnum), CommandType) X((TypeCommandUserId), UserId)
struct IdentifiedCommandAttributes
{
    static const char* GetAttribut(uint64_t i);
    static const char* GetTag(uint64_t) { return nullptr; }
};

#define EXTERNALCOMMAND_FIELDS(X)                                                                            \
    X((BaseKey), SystemBaseKey)                                                                              \
    X((BaseKey), UserBaseKey)                                                                                \
    X((TypeCommandSequence), UserInSequence)                                                                 \
    X((TypeCommandSequence), UserOutSequence)                                                                \
    X((TypeClientIdentifier), ClientIdentifier) X((TypeClientSequenceNumber), ClientSequenceNumber)
struct ExternalCommandAttributes
{
    static const char* GetAttribut(uint64_t i);
    static const char* GetTag(uint64_t) { return nullptr; }
};

// A member that is held, copied and compared but never walked: it has no wire form, no
// column and no description entry.
#define COMMAND_FIELD_NOT_WALKED(type, name)

// CommandNewAllocation, in declaration order; CMTA (UNWALKED) is never walked. The
// attribute names are the member names.
#define COMMANDNEWALLOCATION_FIELD_LIST(X, UNWALKED)                                                         \
    X((BaseKey), FirmBaseKey)                                                                                \
    X((BaseKey), PreviousAllocationBaseKey)                                                                  \
    X((BaseKey), AllocationKeyBaseKey)                                                                       \
    X((BaseKey), GiveUpFirmBaseKey)                                                                          \
    X((TypeCommandVolume), Volume)                                                                           \
    X((TypeAccountType), AccountType)                                                                        \
    X((TypePostingAction), PostingAction)                                                                    \
    X((TypeHedgeSpecCode), HedgeSpec)                                                                        \
    X((TypeClientAccountNumber), ClientAccountNumber)                                                        \
    X((TypeSubAccount), SubAccount)                                                                          \
    UNWALKED((TypeCMTA), CMTA)                                                                               \
    X((TypeClassModel), ClassModel)                                                                          \
    X((TypeQuickId), QuickId)
// Every member (declarations, constructors, copies, equality).
#define COMMANDNEWALLOCATION_FIELDS(X) COMMANDNEWALLOCATION_FIELD_LIST(X, X)
// The members the walks visit, and the others.
#define COMMANDNEWALLOCATION_WALKED_FIELDS(X) COMMANDNEWALLOCATION_FIELD_LIST(X, COMMAND_FIELD_NOT_WALKED)
#define COMMANDNEWALLOCATION_UNWALKED_FIELDS(X) COMMANDNEWALLOCATION_FIELD_LIST(COMMAND_FIELD_NOT_WALKED, X)

// CommandCancelAllocation: every member is walked.
#define COMMANDCANCELALLOCATION_FIELDS(X) X((BaseKey), FirmBaseKey) X((BaseKey), CancelBaseKey)
#define COMMANDCANCELALLOCATION_UNWALKED_FIELDS(X)

// CommandUpdateAgreement, CommandDeleteAgreement: one attribute, the agreement carried.
struct AgreementCommandAttributes
{
    static const char* GetAttribut(uint64_t) { return "Agreement"; }
    static const char* GetTag(uint64_t) { return nullptr; }
};

// CommandUpdateAllocationKey, CommandDeleteAllocationKey: one attribute, the key carried.
struct AllocationKeyCommandAttributes
{
    static const char* GetAttribut(uint64_t) { return "AllocationKey"; }
    static const char* GetTag(uint64_t) { return nullptr; }
};
