// The field descriptors of the value types most records use, compiled here once instead
// of in every record's source file.

#include "MBool.h"
#include "MChar.h"
#include "MFloat.h"
#include "MIntX.h"
#include "MTimeInterface.h"
#include "MZString.h"
#include "TypeFirmIdentification.h"
#include "TypeTraderIdentification.h"

// Each line compiles all members of one descriptor, so its type must supply everything the
// template calls, operator== included. A type may be instantiated explicitly only once in the
// program.
template class MTObjectFunction<MBool>;
template class MTObjectFunction<MChar>;
template class MTObjectFunction<MIntX<int32_t, 2147483647, 0, 0>>;
// Template arguments are part of the type: MFloat<3, 0> and MFloat<4, 0> need a line each, and a
// field with other arguments gets nothing from this list.
template class MTObjectFunction<MFloat<3, 0>>;
template class MTObjectFunction<MFloat<4, 0>>;
template class MTObjectFunction<MFloat<7, 0>>;
template class MTObjectFunction<MZString<8, MValAccept>>;
template class MTObjectFunction<MZString<10, MValAccept>>;
template class MTObjectFunction<MZString<20, MValAccept>>;
template class MTObjectFunction<MZString<30, MValAccept>>;
template class MTObjectFunction<MZString<50, MValAccept>>;
template class MTObjectFunction<MZString<80, MValAccept>>;
template class MTObjectFunction<TypeFirmIdentification>;
template class MTObjectFunction<TypeTraderIdentification>;
template class MTObjectFunction<MDateTime>;
template class MTObjectFunction<MDate>;
