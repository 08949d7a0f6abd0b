-- Local backend server: each upload of an object writes its bytes under a fresh version, and the
-- row names the version it committed, so that concurrent uploads of one name can never leave a row
-- describing other bytes. (Hosted storage has the same column.) Idempotent.
alter table storage.objects add column if not exists version text;
