#include "MErrorMsgSender.h"

// Constant-initialised: a sender may install itself while the statics of any file are built.
constinit MErrorMsgSenderBase* MErrorMsgSender::mpMErrorMsgSenderBase = nullptr;

MErrorMsgSenderBase::~MErrorMsgSenderBase()
{
    if (MErrorMsgSender::mpMErrorMsgSenderBase == this)
        MErrorMsgSender::mpMErrorMsgSenderBase = nullptr;
}
