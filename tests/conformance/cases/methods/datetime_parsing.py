# fromisoformat, strptime, fromordinal, fromisocalendar and combine of the datetime classes:
# accepted forms, refused ones and their messages.
from datetime import date, datetime, time
D = ['2020-01-02', '20200102', '2020-W01', '2020-W01-3', '2020W01', '2020W013', '2020-W53', '2021-W53',
     '2020-W00', '2020-W01-8', '2020-13-01', '2020-02-30', '0000-01-01', '0000-W01-1', '2020-01-0x', '2020-0101',
     '202001-01', '2020010100', '2020-1-01', '', 'abc', '２０２０-01-01', '2020-01-01 ', '9999-W52-5', '9999-W52-6']
T = ['2020-01-01T24:00', '2020-01-01T12:30:45.', '2020-01-01T12:30:45:99', '2020-01-01T12:30:45.1234567',
     '2020-01-01 12', '2020-01-01T1230', '2020-W53', '2020-W53-7', '2020W011', '2020-01-01T12:30+0530',
     '2020-01-01T12:30Z', '2020-01-01T12:30Zx', '2020-01-01T12:30+24:00', '2020-01-01T12,5', '2020-01-01T',
     '2020-001', '2020-01-01T12:3045', '2020-01-01T12:30:45.123+05:30', '2020-01-01T12:30-01:00',
     '20200101T123045', '2020-W01-1T10', '2020-W0110', '2020W0110', '2020W01T10', '2020W0111:00', '2020-01-01é12:00',
     '2020-01-01T12:30:45.5Z', '2020-01-01T12:60', '2020-01-01T25', '2020-01-01T12:30:45+01:00:30',
     '2020-01-01T12:30+0', '2020-01-01T12:30+01:', '2020-W01-', '2020-01-01T00:00:00+00:00',
     '2020-01-01T1', '2020-01', '2020-01-011', '2020-01-01T12:30:45.000001']
H = ['12', '1230', 'T12:30', '12:30:45,123', '24:00', '12:3', '12:30:4', '123045.5', '12:30:45.1234567', 'T', '', '12:30:60', '12:30:4x']
for f, cases in [(date.fromisoformat, D), (datetime.fromisoformat, D + T), (time.fromisoformat, H)]:
    for s in cases:
        try:
            print(repr(s), repr(f(s)))
        except Exception as e:
            print(repr(s), type(e).__name__, e)
for bad in [1, None, b'2020-01-01']:
    try:
        date.fromisoformat(bad)
    except Exception as e:
        print(type(e).__name__, e)
for s in ['0000-W01-1','0000-W52-7','0000W011','0000-W53-1', '2020-01-01€12:00','2020-01-01😀12:00','2020-W01é10','2020W01é10', '2020-01-0é12:00','2020-01-01T12:00é', 'é020-01-01']:
    try: print(ascii(s), repr(datetime.fromisoformat(s)))
    except Exception as e: print(ascii(s), e)

def t(*a):
    try: print(repr(datetime.strptime(*a)))
    except Exception as e: print(type(e).__name__, e)
t(1, '%Y'); t('1', 2); t('1'); t('1', '%d', 3)
t('1 1', '%d %d'); t('1', '%Q'); t('1', '%'); t('1', '% d'); t('1', '%.'); t('1', 'ab%'); t('x', '%c %d'); t('1', '%z %z'); t('1', 'x%m %m')
t('112', '%d%m'); t('2020-01-01 extra', '%Y-%m-%d'); t('  2020', '%Y'); t('2020', ' %Y'); t('MONDAY 5 jan 2020', '%A %d %b %Y')
t('12 PM', '%I %p'); t('12 am', '%I %p'); t('1 pm', '%I %p'); t('11', '%I'); t('+0530', '%z'); t('Z', '%z'); t('z', '%z'); t('+05:3015', '%z'); t('-0130', '%z'); t('+2400', '%z')
t('2020 366', '%Y %j'); t('2019 366', '%Y %j'); t('2020 1 0', '%Y %W %w'); t('2020 0 3', '%Y %U %w'); t('2020 53 1', '%G %V %u'); t('2020 53', '%G %V'); t('2020 53 1 5', '%G %V %u %j')
t('2021 1 1', '%G %V %u'); t('2020 01 Mon', '%Y %V %a')
t('29 2', '%d %m'); t('29 2 2020', '%d %m %Y'); t(' 5', '%d'); t('Mon Jan  5 12:30:00 2020', '%c'); t('01/05/20', '%x'); t('10:11:12', '%X')
t('UTC', '%Z'); t('60', '%S'); t('31 2', '%d %m'); t('%', '%%'); t('x', '%y'); t('1.5', '%S.%f'); t('٢٠٢٠', '%Y')
t('69', '%y'); t('68', '%y'); t('0000', '%Y'); t('1.1234567', '%S.%f'); t('a(b', 'a(b'); t('A.B', 'a.b'); t('a\\b', 'a\\b'); t('x\t\n y', 'x y')
t('2020-06-15T10:20:30.5+02:00', '%Y-%m-%dT%H:%M:%S.%f%z'); t('September 2020', '%B %Y'); t('sept 2020', '%b %Y'); t('2020 23', '%Y %H')
t('1 1 1', '%d %m'); t('2', '%w'); t('7', '%u'); t('2020 52 6', '%Y %W %w'); t('9999 12 31 23', '%Y %m %d %H'); t('9999 366', '%Y %j')
t('1 2 2020', '%w %U %Y'); t('2020W01', '%YW%W'); t('é', 'É'); t('20201', '%Y%m'); t('2020123', '%Y%m%d')

def call(f, *a, **k):
    try:
        print(repr(f(*a, **k)))
    except Exception as e:
        print(type(e).__name__, e)


for n in [0, -1, 1, 3652059, 3652060, 2**40, 2**70, "1", 1.0, True]:
    call(date.fromordinal, n)
call(datetime.fromordinal, 738000)
call(date.fromordinal, n=3)
call(date.fromordinal)
for args in [(2020, 53, 7), (2021, 53, 1), (2020, 1, 0), (0, 1, 1), (10000, 1, 1), (2**40, 1, 1), ("a", 1, 1), (2020, 1), (9999, 52, 6), (2004, 53, 7)]:
    call(date.fromisocalendar, *args)
call(date.fromisocalendar, year=2020, week=1, day=2)
call(datetime.fromisocalendar, 2020, 1, 1)
call(datetime.combine, date(2020, 1, 1), time(1, 2))
call(datetime.combine, datetime(2020, 1, 1, 5), time(1, 2))
call(datetime.combine, 1, time())
call(datetime.combine, date(2020, 1, 1), 1)
call(datetime.combine, date(2020, 1, 1))
call(datetime.combine, date(2020, 1, 1), time(), 5)
