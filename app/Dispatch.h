// One event's routing in the loop: the dispatch by kind, control, event type
// and mode flags to the subsystems' actions and the transport, and the close
// handling.
#pragma once

#include "app/Actions.h"
#include "platform/gui/Gui.h"
#include "state/AppState.h"
#include "state/Platform.h"

enum class AfterDispatch { Continue, Exit };

// Exit when MainWindow asked to be closed.
AfterDispatch Dispatch(AppState& app, Platform& platform, const gui::Event& event,
                       const Actions& actions);

AfterDispatch HandleCloseRequest(AppState& app, Platform& platform, int window, const Actions& actions);
