-- Store creation, the store row rules, sample data.
begin;
\ir apoio/fixtures.sql
select plan(21);

select tests.nova_conta('joao.silva@exemplo.com') as joao \gset
select tests.entrar(:'joao');
select is(tenant_atual(), null, 'an account without store has no tenant');
select throws_ok($$select listar_clientes('', 'todos')$$, '42501', 'Sua conta não está ligada a nenhuma loja.',
                 'procedures refuse an account without store');
select criar_loja('  Assistência São José ', 'assistencia-sao-jose', '(11) 98765-4321', '', '  ', '  ') as loja \gset
select is(tenant_atual(), :'loja'::uuid, 'the account is tied to the new store');
select results_eq($$select nome, slug, telefone, cnpj, endereco, exigir_entrada from tenants$$,
                  $$values ('Assistência São José'::text, 'assistencia-sao-jose'::text, '11987654321'::text, null::text, null::text, false)$$,
                  'store row with trimmed name, phone digits, empty CNPJ and address as null');
select results_eq($$select nome, papel from usuarios$$, $$values ('joao.silva'::text, 'dono'::text)$$,
                  'the creator is the owner, named after the e-mail when no name is given');
select throws_like($$select criar_loja('Outra', 'outra', '11999999999')$$, '%já está ligado a uma loja%',
                   'a second store for the same account is refused');

select tests.nova_conta('maria@exemplo.com') as maria \gset
select tests.entrar(:'maria');
select throws_like($$select criar_loja('Assistencia Sao Jose', 'assistencia-sao-jose', '11999999999', null, null, 'Maria')$$,
                   '%duplicate key value%tenants_slug_key%', 'a slug already taken is refused under tenants_slug_key');
select throws_ok($$select criar_loja('X', 'x', '11999999999')$$, '22023', 'Informe o nome da loja.', 'a name under 2 characters');
select throws_ok($$select criar_loja('Loja', 'loja', '119999')$$, '22023', null, 'an incomplete phone');
select throws_ok($$select criar_loja('Loja', 'Loja Nova!', '11999999999')$$, '22023', null, 'a malformed slug');
select is(tenant_atual(), null, 'the refusals left no store behind');
select lives_ok($$select criar_loja('Loja da Maria', 'loja', '11999999999', '12.345.678/0001-90', ' Rua A, 1 ', ' Maria ')$$,
                'a valid store');
select results_eq($$select t.cnpj, t.endereco, u.nome from tenants t join usuarios u on u.tenant_id = t.id$$,
                  $$values ('12345678000190'::text, 'Rua A, 1'::text, 'Maria'::text)$$, 'CNPJ digits, address and user name');
select tests.sair();
select throws_ok($$select criar_loja('Anônima', 'anonima', '11999999999')$$, '42501', null, 'no session, no store');

-- Only the owner changes the store row.
select tests.novo_funcionario(:'maria', 'ana@exemplo.com') as ana \gset
select tests.entrar(:'ana');
select is(tests.tentar($$update tenants set nome = 'Hackeada'$$), 'ok:0', 'staff cannot change the store');
select is((select count(*)::int from tenants), 1, 'staff reads its store');
select tests.entrar(:'maria');
select is(tests.tentar($$update tenants set nome = 'Loja da Maria 2', exigir_entrada = true$$), 'ok:1', 'the owner changes it');
select is(tests.tentar($$update tenants set slug = 'outro'$$), 'erro:42501', 'the slug is not editable');

-- Sample data.
select semear_dados_exemplo();
select results_eq($$select (select count(*)::int from clientes), (select count(*)::int from ordens),
                          (select count(distinct status)::int from ordens), (select count(*)::int from pecas)$$,
                  $$values (2, 3, 3, 5)$$, '2 customers, 3 orders in different statuses, 5 items');
select is((select count(*)::int from pecas p where estoque = (select sum(quantidade) from estoque_movimentos m where m.peca_id = p.id)),
          5, 'sample stock is explained by movements');
select semear_dados_exemplo();
select results_eq($$select (select count(*)::int from clientes), (select count(*)::int from ordens), (select count(*)::int from pecas)$$,
                  $$values (2, 3, 5)$$, 'seeding a store with data does nothing');

select * from finish();
rollback;
