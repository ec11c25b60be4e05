-- The demo company, loaded once into a new database.
-- The version of this data; the service sets an older database aside (DataFolder.cpp).
PRAGMA user_version = 3;

-- Every address is loopback. Camera ports are placeholders: each camera listens on a port picked
-- when the service starts, and the service writes that port here.
INSERT INTO company (cid, name, recumu, recsize, bid) VALUES
    ('VQR1000000001', 'デモ商事', 1, 100000, '001');

INSERT INTO users (cid, userid, pwd, name, kengen, spflg) VALUES
    ('VQR1000000001', '100001', '1234', '管理者', 0, 1),
    ('VQR1000000001', '100002', '5678', 'スタッフ', 0, 0),
    ('VQR1000000001', '100003', '0000', 'ゲスト', 3, 0);

-- 本店: the store address answers, the global address is another name for this machine, so the
-- "L" and "G" pages differ. 駅前店: no store address, reached only globally. 倉庫: a store
-- address that is not a dotted IPv4 address, which counts as not answering. 郊外店: both plain.
INSERT INTO stores (cid, bid, burl, bnm, ordering) VALUES
    ('VQR1000000001', '001', '127.0.0.1', '本店', 1),
    ('VQR1000000001', '002', '', '駅前店', 2),
    ('VQR1000000001', '003', 'localhost', '倉庫', 3),
    ('VQR1000000001', '004', '127.0.0.1', '郊外店', 4);

-- Camera types 2 (presets through Set?Func=PresetName), 1 and empty (nphPresetNameCheck).
-- RECSTRGSIZE is the recording space contracted for the camera, in kB; the finished recordings
-- (SeedRecordings.cpp) take about 46,000 kB of C001's and 6,000 kB of C002's.
INSERT INTO cameras (cid, camid, bid, uid, pwd, name, url, gurl, port, type,
                     sound, recmode, recstrgsize, ordering) VALUES
    ('VQR1000000001', 'C001', '001', 'view', 'cam1pw', '入口', '127.0.0.1', 'localhost', '0', '2', 1, 1, 100000, 1),
    ('VQR1000000001', 'C002', '001', 'view', 'cam2pw', 'レジ', '127.0.0.1', 'localhost', '0', '2', 0, 1, 20000, 2),
    ('VQR1000000001', 'C003', '001', 'view', 'cam3pw', '事務所', '127.0.0.1', 'localhost', '0', '', 0, 0, 0, 3),
    ('VQR1000000001', 'C004', '002', 'view', 'cam4pw', '店頭', '', '127.0.0.1', '0', '2', 1, 1, 2000, 1),
    ('VQR1000000001', 'C005', '002', 'view', 'cam5pw', '売場', '', '127.0.0.1', '0', '1', 0, 1, 2000, 2),
    ('VQR1000000001', 'C006', '002', 'view', 'cam6pw', 'バックヤード', '', '127.0.0.1', '0', '1', 0, 0, 0, 3),
    ('VQR1000000001', 'C007', '003', 'view', 'cam7pw', '搬入口', 'localhost', '127.0.0.1', '0', '1', 1, 1, 40000, 1),
    ('VQR1000000001', 'C008', '003', 'view', 'cam8pw', '保管庫', 'localhost', '127.0.0.1', '0', '1', 0, 0, 0, 2),
    ('VQR1000000001', 'C009', '003', 'view', 'cam9pw', '冷蔵庫前', 'localhost', '127.0.0.1', '0', '2', 0, 0, 0, 3),
    ('VQR1000000001', 'C010', '003', 'view', 'cam10pw', '出荷口', 'localhost', '127.0.0.1', '0', '', 0, 0, 0, 4),
    ('VQR1000000001', 'C011', '004', 'view', 'cam11pw', '正面入口', '127.0.0.1', '127.0.0.1', '0', '2', 0, 1, 2000, 1),
    ('VQR1000000001', 'C012', '004', 'view', 'cam12pw', '駐車場', '127.0.0.1', '127.0.0.1', '0', '2', 0, 0, 0, 2),
    ('VQR1000000001', 'C013', '004', 'view', 'cam13pw', '駐輪場', '127.0.0.1', '127.0.0.1', '0', '1', 0, 0, 0, 3),
    ('VQR1000000001', 'C014', '004', 'view', 'cam14pw', '精算機', '127.0.0.1', '127.0.0.1', '0', '1', 0, 0, 0, 4),
    ('VQR1000000001', 'C015', '004', 'view', 'cam15pw', '通路', '127.0.0.1', '127.0.0.1', '0', '2', 0, 0, 0, 5),
    ('VQR1000000001', 'C016', '004', 'view', 'cam16pw', '裏口', '127.0.0.1', '127.0.0.1', '0', '1', 0, 0, 0, 6);

-- What the cameras themselves are set to: C001 and C007 play their sound, C004 has sound but its
-- audio output is off.
INSERT INTO camera_devices (cid, camid, audio_output) VALUES
    ('VQR1000000001', 'C001', 1),
    ('VQR1000000001', 'C004', 0),
    ('VQR1000000001', 'C007', 1);

INSERT INTO presets (cid, camid, slot, preno, prenm) VALUES
    ('VQR1000000001', 'C001', 1, 1, '入口全景'),
    ('VQR1000000001', 'C001', 2, 2, '自動ドア'),
    ('VQR1000000001', 'C001', 3, 3, '通路'),
    ('VQR1000000001', 'C001', 4, 4, '傘立て'),
    ('VQR1000000001', 'C001', 5, 5, '駐車場'),
    ('VQR1000000001', 'C004', 1, 1, '店頭全景'),
    ('VQR1000000001', 'C004', 2, 3, '看板'),
    ('VQR1000000001', 'C004', 3, 6, '歩道'),
    ('VQR1000000001', 'C007', 1, 1, '搬入口全景'),
    ('VQR1000000001', 'C007', 2, 2, 'シャッター'),
    ('VQR1000000001', 'C007', 3, 3, '荷捌き場'),
    ('VQR1000000001', 'C007', 4, 4, '台車置き場'),
    ('VQR1000000001', 'C007', 5, 5, 'フォークリフト'),
    ('VQR1000000001', 'C007', 6, 6, '検品台'),
    ('VQR1000000001', 'C007', 7, 7, '通用口'),
    ('VQR1000000001', 'C007', 8, 8, '構内道路');

-- Every user's layout: page 0 with a gap at position 3, page 1 with cameras only at later
-- positions, and page 2 with all 16 positions filled by 16 different cameras.
INSERT INTO selections (cid, userid, page, pos, camid)
    SELECT u.cid, u.userid, l.page, l.pos, l.camid
    FROM users AS u
    CROSS JOIN (SELECT 0 AS page, 0 AS pos, 'C001' AS camid
                UNION ALL SELECT 0, 1, 'C002'
                UNION ALL SELECT 0, 2, 'C004'
                UNION ALL SELECT 0, 4, 'C005'
                UNION ALL SELECT 0, 5, 'C007'
                UNION ALL SELECT 0, 6, 'C003'
                UNION ALL SELECT 1, 2, 'C008'
                UNION ALL SELECT 1, 5, 'C006'
                UNION ALL SELECT 1, 9, 'C009'
                UNION ALL SELECT 1, 15, 'C010'
                UNION ALL SELECT 2, 0, 'C001' UNION ALL SELECT 2, 1, 'C002'
                UNION ALL SELECT 2, 2, 'C003' UNION ALL SELECT 2, 3, 'C004'
                UNION ALL SELECT 2, 4, 'C005' UNION ALL SELECT 2, 5, 'C006'
                UNION ALL SELECT 2, 6, 'C007' UNION ALL SELECT 2, 7, 'C008'
                UNION ALL SELECT 2, 8, 'C009' UNION ALL SELECT 2, 9, 'C010'
                UNION ALL SELECT 2, 10, 'C011' UNION ALL SELECT 2, 11, 'C012'
                UNION ALL SELECT 2, 12, 'C013' UNION ALL SELECT 2, 13, 'C014'
                UNION ALL SELECT 2, 14, 'C015' UNION ALL SELECT 2, 15, 'C016') AS l
    WHERE u.cid = 'VQR1000000001';
