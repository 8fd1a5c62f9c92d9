// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TCalendar;

// Lets assistive technology read the month view: a table of the days, named by their dates, the
// month on show, the selected date and today, and its two paging arrows as buttons that can be
// pressed. Safe to call more than once.
void installCalendarAccessibility();

// Moves assistive technology's focus to the calendar's focused day, so that a screen reader says
// its date. Does nothing while the calendar lacks the keyboard.
void announceCalendarFocus(TCalendar *calendar);
