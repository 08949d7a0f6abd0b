begin;
select plan(3);

select is(auth.uid(), null, 'no claims: no user');

select set_config('request.jwt.claims', '{"sub":"6f1c2a52-3b8e-4d59-9a57-0d0f6d1e8b11","role":"authenticated"}', true);
select is(auth.uid(), '6f1c2a52-3b8e-4d59-9a57-0d0f6d1e8b11'::uuid, 'uid comes from the sub claim');
select is(auth.jwt() ->> 'role', 'authenticated', 'jwt exposes every claim');

select * from finish();
rollback;
