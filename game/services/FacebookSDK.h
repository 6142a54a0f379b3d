#pragma once
// The Facebook SDK as the game uses it: initialise with a completion callback
// and a game-view callback, ask whether it is initialised, report an app
// start. This build stands in for the outside SDK: initialising succeeds at
// once (calling back before it returns) when the application id of the build
// is a valid one, activations are counted and logged, and CoverGame plays the
// part of the SDK's own view covering or uncovering the game.
#include <functional>
#include <string>

namespace game {

class FacebookSDK {
public:
    using InitDelegate = std::function<void()>;
    // Called with true when the game is shown again, false when covered.
    using GameViewDelegate = std::function<void(bool isGameShown)>;

    static bool IsInitialized() { return _initialized; }
    static void Init(InitDelegate onInitComplete, GameViewDelegate onGameView);
    static void ActivateApp();

    static void CoverGame(bool covered);
    static int InitCount() { return _initCount; }
    static int ActivationCount() { return _activations; }
    // The application id Init checks (the build's by default).
    static void SetAppId(std::string appId);
    static void Reset();

private:
    static inline bool _initialized = false;
    static inline int _initCount = 0;
    static inline int _activations = 0;
    static inline std::string _appId;
    static inline bool _appIdSet = false;
    static inline GameViewDelegate _onGameView;
};

} // namespace game
