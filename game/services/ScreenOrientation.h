#pragma once

namespace lotbreak {

// The device orientation as the services screens tell their layouts apart.
class ScreenOrientation {
  public:
    enum class Value { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };
    // The platform reports portrait or landscape; its landscape is landscape left.
    static Value Current();
};

}  // namespace lotbreak
