#pragma once
// The data sources of the four window kinds and the pull of the session's pending rows into
// one of them.

#include "InterfaceView.h"
#include "VLXClientData.h"

#include <memory>
#include <string>
#include <vector>

class VLXEventManager;

// A new, empty data source for the rows of a window kind; null for an unknown kind.
std::unique_ptr<InterfaceView> NewInterfaceView(ChildType type);
// The default titles of a window kind: those of a fresh data source of the kind.
std::vector<std::string> GetDefaultTitles(ChildType type);
// Hands the session's pending rows of the kind to the data source: changed rows are added,
// deleted agreements and allocation keys removed.
void PullPendingRows(VLXEventManager& session, InterfaceView& view, ChildType type);
