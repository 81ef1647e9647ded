/*
 * Gives the event a fixed title as its data, measured once at construction and returned by
 * pointer.
 */
#include "MEventProcessWinMsg.h"

MEventProcessWinMsg::MEventProcessWinMsg(int32_t id, MEventMediator* mediator)
    : MEvent(id, mediator), mTitle("Process Windows Messages"), mTitleLength(mTitle.size()),
      mProcessing(false)
{
}

const char* MEventProcessWinMsg::GetActiveInfo(uint64_t& size)
{
    size = mTitleLength;
    return mTitle.c_str();
}
