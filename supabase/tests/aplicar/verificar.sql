-- Checks on a database brought up to date only by aplicar_pendentes.sql, run twice
-- (variables: esperada = fingerprint of a database made by the migrations, aplicada = the same of this
-- one, atual = 1 when the script is current, migracoes = how many migrations there are).
select plan(4);
select is(:atual, 1, 'aplicar_pendentes.sql is generated from the current migrations');
select is((select count(*)::int from public.migracoes_aplicadas), :migracoes, 'it recorded every migration it applied');
select ok((select count(distinct aplicada_em) = 1 from public.migracoes_aplicadas), 'the second run re-recorded nothing');
select is(:'aplicada'::text, :'esperada'::text, 'the result matches the migrations exactly');
select * from finish();
