// SPDX-License-Identifier: GPL-3.0-or-later
#include "ButtonStateMachine.h"

using ButtonStyle::State;

void ButtonStateMachine::setPointerInside(bool inside)
{
    // Without this return, a move within a held button would turn clicked into hover.
    if (inside == m_inside)
        return;
    m_inside = inside;
    // Coming back while still held shows hover, not clicked.
    m_state = inside ? State::Hover : State::Normal;
}

void ButtonStateMachine::leftPressed()
{
    // A press proves the pointer is here, even if no crossing was reported.
    m_inside = true;
    m_held = true;
    m_state = State::Clicked;
}

bool ButtonStateMachine::leftReleased()
{
    // A release whose press was dropped by hidden() is no click.
    if (!m_held)
        return false;
    m_held = false;
    m_state = m_inside ? State::Hover : State::Normal;
    return m_inside;
}

void ButtonStateMachine::hidden()
{
    m_inside = false;
    m_held = false;
    m_state = State::Normal;
}
