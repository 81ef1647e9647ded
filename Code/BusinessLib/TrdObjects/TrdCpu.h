#pragma once
// A CPU of the trading engine: name, state, the group state of a frozen CPU, sub-system and
// roles. It has no default constructor.

#include "DrexBaseObjects.h"
#include "MBool.h"
#include "MChar.h"
#include "MZString.h"
#include "TrdBaseBusiness.h"
#include "TrdBaseObject.h"

class TrdCpu : public TrdBaseObject
{
public:
#define TRDCPU_FIELDS(X)                                                                                     \
    X((MZString<50, MValAccept>), Name, "20041")                                                             \
    X((TypeDrexCpuState), State, "20042")                                                                    \
    X((TypeDrexGroupState), FrozenCpuGroupState, "20045")                                                    \
    X((MZString<1000, MValAccept>), Flags, nullptr)                                                          \
    X((MBool), StaticUpdate, nullptr)                                                                        \
    X((MChar), SubSystem, "5209")                                                                            \
    X((TypeTrdCpuFlagSet), CpuFlags, "600")
    M_TRD_RECORD_WITH_LENGTHS(TrdCpu, TRDCPU_FIELDS, MTObjectClassFunctionWithLength, {4, 5, 19, 5, 12, 9, 8})
#undef TRDCPU_FIELDS
};
