// The one instance of the application's shared state.
#include "app/state/app_state.hpp"

#include <memory>

namespace tevor::app {

namespace {
std::unique_ptr<AppState>& instance() {
  static std::unique_ptr<AppState> state = std::make_unique<AppState>();
  return state;
}
}  // namespace

AppState& appState() {
  return *instance();
}

void resetAppState() {
  AppState& old = appState();
  if (old.outputStream) std::fclose(old.outputStream);
  instance() = std::make_unique<AppState>();
}

}  // namespace tevor::app
