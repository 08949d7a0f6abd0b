-- A store in use, made through the procedures the page calls, signed in as its owner: the sample
-- data (customers, items, orders with services, parts and checklists), an intake, a delivery, a
-- stock entry and a paid sale. Written against the landed migrations.
insert into auth.users (email, aud, role, raw_user_meta_data)
values ('dono@migracao.local', 'authenticated', 'authenticated', '{}');
select set_config('request.jwt.claims',
                  json_build_object('sub', (select id from auth.users where email = 'dono@migracao.local'),
                                    'role', 'authenticated', 'aud', 'authenticated')::text, false);
set role authenticated;

select public.criar_loja('Loja Migração', 'loja-migracao', '11933334444', '12345678000199', 'Rua A, 1', 'Dona');
select public.semear_dados_exemplo();
select numero from public.criar_ordem(
  null, 'Ana Souza', '(11) 97777-6666', '12345678901', 'Xiaomi', 'Redmi 12', 'Verde', '356789012345678',
  'numerica', '4321', 'Não liga depois de molhar', 'Chip', now() + interval '3 days', 90, 250.5,
  '[{"item":"tela","estado":"ok"},{"item":"molhou","estado":"avariado"}]'::jsonb, false);
update public.ordens set status = 'entregue', forma_pagamento = 'pix', pago = true, desconto = 10
where status = 'pronto';
select public.entrada_estoque((select id from public.pecas where sku = 'PEL-3D'), 5, 2.5, 'Fornecedor', 'Reposição');
select numero from public.registrar_venda(
  jsonb_build_array(
    jsonb_build_object('peca_id', (select id from public.pecas where sku = 'PEL-3D'), 'quantidade', 2, 'preco_unit', 25),
    jsonb_build_object('peca_id', (select id from public.pecas where sku = 'CAP-AC'), 'quantidade', 1, 'preco_unit', 35)),
  5, 'dinheiro', true, (select id from public.clientes where telefone = '11987654321'), 'Balcão');

reset role;
