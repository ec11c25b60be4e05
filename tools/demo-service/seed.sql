-- The demo company, loaded once into a new database.
-- Every address is loopback; camera ports are where the camera simulator listens.
INSERT INTO company (cid, name, recumu, recsize, bid) VALUES
    ('VQR1000000001', 'デモ商事', 1, 100000, '001');

INSERT INTO users (cid, userid, pwd, name, kengen, spflg) VALUES
    ('VQR1000000001', 'admin1', '1234', '管理者', 0, 1),
    ('VQR1000000001', 'staff1', '5678', 'スタッフ', 0, 0),
    ('VQR1000000001', 'guest1', '0000', 'ゲスト', 3, 0);

INSERT INTO stores (cid, bid, burl, bnm, ordering) VALUES
    ('VQR1000000001', '001', '127.0.0.1', '本店', 1),
    ('VQR1000000001', '002', '127.0.0.1', '駅前店', 2),
    ('VQR1000000001', '003', '127.0.0.1', '倉庫', 3);

INSERT INTO cameras (cid, camid, bid, uid, pwd, name, url, gurl, port, type,
                     sound, recmode, recstrgsize, ordering) VALUES
    ('VQR1000000001', 'C001', '001', 'view', 'cam1pw', '入口', '127.0.0.1', '127.0.0.1', '18081', '2', 1, 1, 2000, 1),
    ('VQR1000000001', 'C002', '001', 'view', 'cam2pw', 'レジ', '127.0.0.1', '127.0.0.1', '18082', '2', 0, 1, 2000, 2),
    ('VQR1000000001', 'C003', '001', 'view', 'cam3pw', '事務所', '127.0.0.1', '127.0.0.1', '18083', '2', 0, 0, 0, 3),
    ('VQR1000000001', 'C004', '002', 'view', 'cam4pw', '店頭', '127.0.0.1', '127.0.0.1', '18084', '2', 1, 1, 2000, 1),
    ('VQR1000000001', 'C005', '002', 'view', 'cam5pw', '売場', '127.0.0.1', '127.0.0.1', '18085', '1', 0, 1, 2000, 2),
    ('VQR1000000001', 'C006', '002', 'view', 'cam6pw', 'バックヤード', '127.0.0.1', '127.0.0.1', '18086', '1', 0, 0, 0, 3),
    ('VQR1000000001', 'C007', '003', 'view', 'cam7pw', '搬入口', '127.0.0.1', '127.0.0.1', '18087', '1', 1, 1, 40000, 1),
    ('VQR1000000001', 'C008', '003', 'view', 'cam8pw', '保管庫', '127.0.0.1', '127.0.0.1', '18088', '1', 0, 0, 0, 2);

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

-- Each user sees six cameras on page 0 and two on page 1.
INSERT INTO selections (cid, userid, page, pos, camid)
    SELECT u.cid, u.userid, l.page, l.pos, l.camid
    FROM users AS u
    CROSS JOIN (SELECT 0 AS page, 0 AS pos, 'C001' AS camid
                UNION ALL SELECT 0, 1, 'C002'
                UNION ALL SELECT 0, 2, 'C003'
                UNION ALL SELECT 0, 3, 'C004'
                UNION ALL SELECT 0, 4, 'C005'
                UNION ALL SELECT 0, 5, 'C006'
                UNION ALL SELECT 1, 0, 'C007'
                UNION ALL SELECT 1, 1, 'C008') AS l
    WHERE u.cid = 'VQR1000000001';
