"""calendar's locale calendars in a sandbox that has the C locale alone."""

from quorvane import Interpreter


def test_locale_calendars_default_to_the_c_locale():
    # The host's default depends on its environment; the sandbox has the C locale alone.
    result = Interpreter().execute("""
import calendar
print(calendar.LocaleTextCalendar().locale, calendar.LocaleHTMLCalendar(6).locale)
print(calendar.LocaleTextCalendar().formatmonthname(2024, 5, 12, False))
""")
    assert result.error is None, result.error
    assert result.stdout == "C C\n    May     \n"
