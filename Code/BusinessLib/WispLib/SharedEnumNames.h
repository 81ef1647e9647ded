#pragma once
// Name tables that vocabularies of more than one library have in common, defined once here and
// referenced by each vocabulary's definition (codes and value types stay with the vocabulary).

extern const char* const CallPutNames[4];
extern const char* const OpeningClosingNames[2];
extern const char* const NoneIntermediateFinalNames[3];
extern const char* const OLAOrderRejectReasonNames[37];
extern const char* const OLACancelRejectReasonNames[5];
extern const char* const OLAPartialCancelReasonNames[4];
extern const char* const OLACancelExecutionReasonNames[8];
// Global events of the trading system and of the Wisp protocol: names and two-character keys.
extern const char* const GlobalEventNames[24];
extern const char* const GlobalEventKeys[24];
