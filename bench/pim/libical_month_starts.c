/*
 * The plain libical program the store is measured against: parse the whole
 * file, expand every recurrence from its first instance, and count the
 * starts that fall in the two months asked, in the device's zone, together
 * with the days that have one.
 *
 *   libical_month_starts FILE YYYYMMDD-first-day ZONE
 *
 * The range is the month of the given day and the month after it.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <libical/ical.h>

static char* readAll(const char* path) {
    FILE* file = fopen(path, "rb");
    if (!file) return NULL;
    size_t size = 0, capacity = 1 << 20;
    char* text = malloc(capacity);
    size_t got;
    while (text && (got = fread(text + size, 1, capacity - size - 1, file)) > 0) {
        size += got;
        if (capacity - size < 2) text = realloc(text, capacity *= 2);
    }
    fclose(file);
    if (text) text[size] = 0;
    return text;
}

/* Seconds of a wall time counted as if it were UTC: enough to compare. */
static time_t wallSeconds(struct icaltimetype t) { return icaltime_as_timet(t); }

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: %s FILE YYYYMMDD ZONE\n", argv[0]);
        return 2;
    }
    char* text = readAll(argv[1]);
    if (!text) {
        fprintf(stderr, "%s: cannot be read\n", argv[1]);
        return 1;
    }
    icaltimezone* device = icaltimezone_get_builtin_timezone(argv[3]);
    if (!device) {
        fprintf(stderr, "%s: unknown zone\n", argv[3]);
        return 1;
    }
    struct icaltimetype first = icaltime_from_string(argv[2]);
    first.day = 1;
    first.is_date = 0;
    struct icaltimetype last = first;
    last.month += 2;
    last = icaltime_normalize(last);
    const time_t from = wallSeconds(first), to = wallSeconds(last);
    /* A wall time of another zone is within a day of the device's. */
    const time_t stepLimit = to + 86400;

    icalcomponent* calendar = icalparser_parse_string(text);
    free(text);
    if (!calendar) {
        fprintf(stderr, "%s: not a calendar\n", argv[1]);
        return 1;
    }
    long starts = 0;
    char days[62] = {0};
    for (icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        icalproperty* startProperty = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
        if (!startProperty) continue;
        struct icaltimetype start = icalproperty_get_dtstart(startProperty);
        icaltimezone* zone = NULL;
        icalparameter* tzid = icalproperty_get_first_parameter(startProperty, ICAL_TZID_PARAMETER);
        if (tzid) zone = icaltimezone_get_builtin_timezone(icalparameter_get_tzid(tzid));
        if (icaltime_is_utc(start)) zone = icaltimezone_get_utc_timezone();

        icalproperty* ruleProperty = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
        icalrecur_iterator* instances = NULL;
        if (ruleProperty) instances = icalrecur_iterator_new(icalproperty_get_rrule(ruleProperty), start);
        struct icaltimetype at = instances ? icalrecur_iterator_next(instances) : start;
        while (!icaltime_is_null_time(at) && wallSeconds(at) < stepLimit) {
            struct icaltimetype shown = at;
            if (zone) icaltimezone_convert_time(&shown, zone, device);
            const time_t wall = wallSeconds(shown);
            if (wall >= from && wall < to) {
                ++starts;
                days[(wall - from) / 86400] = 1;
            }
            if (!instances) break;
            at = icalrecur_iterator_next(instances);
        }
        if (instances) icalrecur_iterator_free(instances);
    }
    int busyDays = 0;
    for (int day = 0; day < 62; ++day)
        busyDays += days[day];
    printf("%ld starts on %d days\n", starts, busyDays);
    icalcomponent_free(calendar);
    return 0;
}
