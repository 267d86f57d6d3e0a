// The calendar and the script that the failure tests run the item with.
#pragma once
#include <string>
#include <vector>

// Today is Wednesday 5 November 2008, 10:00 UTC: one appointment later today,
// one tomorrow, one more this month and one next month.
inline const char kCalendar[] = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//VarnoToday tests//EN\r\n"
                                "BEGIN:VEVENT\r\nUID:review@test\r\nDTSTART:20081105T140000Z\r\n"
                                "DTEND:20081105T150000Z\r\nSUMMARY:Design review\r\nEND:VEVENT\r\n"
                                "BEGIN:VEVENT\r\nUID:dentist@test\r\nDTSTART:20081106T083000Z\r\n"
                                "DTEND:20081106T090000Z\r\nSUMMARY:Dentist\r\nEND:VEVENT\r\n"
                                "BEGIN:VEVENT\r\nUID:choir@test\r\nDTSTART:20081113T180000Z\r\n"
                                "DTEND:20081113T190000Z\r\nSUMMARY:Choir\r\nEND:VEVENT\r\n"
                                "BEGIN:VEVENT\r\nUID:concert@test\r\nDTSTART:20081217T200000Z\r\n"
                                "DTEND:20081217T220000Z\r\nSUMMARY:Concert\r\nEND:VEVENT\r\n"
                                "END:VCALENDAR\r\n";
inline const char kEmptyCalendar[] =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//VarnoToday tests//EN\r\nEND:VCALENDAR\r\n";

// Both views painted, every tap target, the dialog twice (Done, then closed)
// and a reload six minutes later. Shots follow the paints of interest.
inline const std::vector<std::string> kScenario = {
    "query",     "item-shot months", "tap 10 45",          "item-shot list", "tap 10 45",      "tap 89 40",
    "tap 10 25", "tap 10 65",        "dialog type 1005 4", "dialog done",    "tap 10 5",       "msgbox ok",
    "tap 10 65", "dialog close",     "advance 6m",         "query",          "item-shot later"};
