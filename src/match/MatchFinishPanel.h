#pragma once

// The results panel of a match (deathmatch or mission). Its component lives on the controller's
// `rt_Finish` object; the controller activates that object, then hands over the result once.
// Without such a component on `rt_Finish` the object is still shown and nothing else happens.
class MatchFinishPanel {
public:
    virtual ~MatchFinishPanel() = default;
    virtual void SetGameEndValue(bool success) = 0;
};
