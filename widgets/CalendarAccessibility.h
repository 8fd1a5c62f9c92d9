// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Lets assistive technology read the month view: the month on show, the selected date and today,
// and its two paging arrows as buttons that can be pressed. Safe to call more than once.
void installCalendarAccessibility();
