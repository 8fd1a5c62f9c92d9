// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "StyleValues.h"

// Which body a gradient button shows, driven by the pointer and the left mouse button only.
class ButtonStateMachine
{
public:
    ButtonStyle::State state() const { return m_state; }
    bool isHeld() const { return m_held; }

    // Called whenever the pointer may have crossed the button's edge; only a crossing counts.
    void setPointerInside(bool inside);
    void leftPressed();
    // Returns whether the release completes a click: pressed here and released here.
    bool leftReleased();
    // A hidden button has no pointer over it and holds no press, whenever the platform says so.
    void hidden();

private:
    ButtonStyle::State m_state = ButtonStyle::State::Normal;
    bool m_inside = false;
    bool m_held = false;
};
