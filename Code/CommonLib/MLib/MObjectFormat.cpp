/*
 * Gives the instance and static format base classes their defaulted virtual destructors.
 */
#include "MObjectFormat.h"
#include "MStaticFormat.h"

MObjectFormat::~MObjectFormat() = default;
MStaticFormat::~MStaticFormat() = default;
