-- Checks prepared by run.sh: every variable but the counts holds what went wrong, empty when all is
-- well (file problems, the first error of a run, a diff of catalogues, the rows that were lost).
select plan(11);
select is(:'alteradas'::text, ''::text, 'no landed migration changed or disappeared (supabase/migracoes.sha256): a change is a new migration');
select is(:'fora_de_ordem'::text, ''::text, 'new migrations run after every landed one');
select is(:'sem_recarga'::text, ''::text, 'every new migration ends with notify pgrst, ''reload schema''');
select is(:'erro_ref'::text, ''::text, 'all migrations build a fresh database');
select is(:'erro_pousado'::text, ''::text, 'the landed migrations build a database that takes a store''s data ('
          || :linhas_antes || ' rows)');
select is(:'erro_novas'::text, ''::text, 'the new migrations apply over it (' || :quantas_novas || ' new)');
select is(:'esquema_novas'::text, ''::text, 'after the new migrations its schema is the fresh one (diff from fresh to upgraded)');
select is(:'perdidas_novas'::text, ''::text, 'after the new migrations every row it had is still there (rows lost or changed)');
select is(:'erro_script'::text, ''::text, 'aplicar_pendentes.sql applies twice over it');
select is(:'esquema_script'::text, ''::text, 'after aplicar_pendentes.sql its schema is the fresh one (diff from fresh to upgraded)');
select is(:'perdidas_script'::text, ''::text, 'after aplicar_pendentes.sql every row it had is still there (rows lost or changed)');
select * from finish();
