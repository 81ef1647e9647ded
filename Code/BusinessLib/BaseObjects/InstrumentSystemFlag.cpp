/*
 * Defines the walks of the flag record, which lacks a BaseBusiness base.
 */
#include "InstrumentSystemFlag.h"

M_RECORD_DEFINE_WALKS(InstrumentSystemFlag, INSTRUMENTSYSTEMFLAG_FIELDS)
