-- The local bootstrap: roles, auth helpers, storage shapes.
begin;
select plan(14);

select is(auth.uid(), null, 'no claims: no user');
select set_config('request.jwt.claims', '{"sub":"6f1c2a52-3b8e-4d59-9a57-0d0f6d1e8b11","role":"authenticated"}', true);
select is(auth.uid(), '6f1c2a52-3b8e-4d59-9a57-0d0f6d1e8b11'::uuid, 'uid comes from the sub claim');
select is(auth.jwt() ->> 'role', 'authenticated', 'jwt exposes every claim');
select is(auth.role(), 'authenticated', 'role comes from the role claim');

select ok((select rolbypassrls from pg_roles where rolname = 'service_role'), 'service_role bypasses row security');
select ok((select rolcanlogin and not rolinherit from pg_roles where rolname = 'authenticator'),
          'authenticator logs in and does not inherit');
select ok(not (select rolcanlogin from pg_roles where rolname = 'anon'), 'anon cannot log in');
select ok(has_schema_privilege('anon', 'auth', 'usage') and has_schema_privilege('authenticated', 'storage', 'usage'),
          'the API roles reach the auth and storage schemas');
select is((select count(*)::int from unnest(array['anon', 'authenticated', 'service_role', 'supabase_auth_admin',
                                                     'supabase_storage_admin']) r
           where pg_has_role('authenticator', r, 'member')), 5, 'authenticator is granted every API and admin role');
select is((select tableowner::text from pg_tables where schemaname = 'auth' and tablename = 'users'),
          'supabase_auth_admin', 'auth.users belongs to the auth admin');
select is(storage.foldername('loja/ordem/foto.jpg'), array['loja', 'ordem'], 'foldername drops the file name');
select is(storage.foldername('foto.jpg'), '{}'::text[], 'a file at the root has no folder');
select ok((select relrowsecurity from pg_class where oid = 'storage.objects'::regclass), 'storage objects have row security');
select ok(has_table_privilege('authenticated', 'storage.objects', 'select, insert, update, delete'),
          'authenticated reaches storage objects, policies decide');

select * from finish();
rollback;
