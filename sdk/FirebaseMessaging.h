#pragma once
#include <functional>
#include <string>

namespace sdk {

// Stand-in of Firebase Messaging's token notification: a handler set here receives the app's
// push-messaging token (Steering::messagingToken) after Steering::answerDuration. Setting another
// handler replaces it; an empty one unsubscribes.
class FirebaseMessaging {
  public:
    using TokenHandler = std::function<void(const std::string& token)>;
    static void SetTokenReceivedHandler(TokenHandler handler);
    static bool HasTokenHandler();
};

}  // namespace sdk
