/*
 * Holds name tables indexed by the enumeration values, so each text must stay at its enumerator's
 * place.
 */
#include "CommandHistoryTypes.h"

const char* const ActionTypeString[11] = {
    "Unknown", "Add",     "Update",  "Delete", "Cancel", "Transfer",
    "Reject",  "Execute", "Confirm", "Query",  "Reset",
};

const char* const ActionStatusTypeString[6] = {
    "Waiting", "Sent", "Sent Rejected", "Done", "Failed", "Unsupported",
};
