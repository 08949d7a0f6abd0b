-- The board's fingerprint: the same while nothing the board reads changed, different after any change.
begin;
\ir apoio/fixtures.sql
select plan(9);

create function tests.assinatura() returns text language sql as $$
  select public.assinatura_quadro(array['orcamento', 'aprovado', 'em_reparo', 'aguardando_peca', 'pronto', 'entregue'],
                                  now() - interval '30 days')
$$;

select tests.nova_loja('loja-outra') as outro \gset
select tests.nova_ordem('11922220001') as alheia \gset
select tests.nova_loja('loja-assinatura') as dono \gset
select tests.nova_ordem('11922220002') as os1 \gset
select tests.nova_ordem('11922220003') as os2 \gset

select tests.assinatura() as a0 \gset
select is(tests.assinatura(), :'a0', 'nothing changed: the same fingerprint');

update ordens set laudo_tecnico = 'Tela trocada' where id = :'os1';
select isnt(tests.assinatura(), :'a0', 'an order field changed');
select tests.assinatura() as a1 \gset

update clientes set nome = 'Outro Nome' where id = (select cliente_id from ordens where id = :'os2');
select isnt(tests.assinatura(), :'a1', 'the customer shown on a card was renamed');
select tests.assinatura() as a2 \gset

select tests.sair();
update aparelhos set cor = 'Azul' where id = (select aparelho_id from ordens where id = :'os2');
select tests.entrar(:'dono');
select isnt(tests.assinatura(), :'a2', 'the device shown on a card changed');
select tests.assinatura() as a3 \gset

update ordens set status = 'recusado' where id = :'os2';
select isnt(tests.assinatura(), :'a3', 'an order left the board');
select tests.assinatura() as a4 \gset

-- Another store's change is not seen, and that store's rows are not counted.
select tests.entrar(:'outro');
update ordens set laudo_tecnico = 'Outro laudo' where id = :'alheia';
select tests.entrar(:'dono');
select is(tests.assinatura(), :'a4', 'another store''s change leaves it as it was');
select is(split_part(tests.assinatura(), ':', 1), '1', 'only the caller''s board rows are counted');

-- A delivered order stays until the cut-off passes it.
update ordens set status = 'entregue', forma_pagamento = 'pix', pago = true where id = :'os1';
select tests.assinatura() as a5 \gset
select isnt(public.assinatura_quadro(array['orcamento', 'entregue'], now() + interval '1 minute'), :'a5',
            'a cut-off after the delivery drops the order');

select tests.como_anon();
select is(tests.tentar($$select public.assinatura_quadro(array['orcamento'], now())$$), 'erro:42501',
          'a caller without a session cannot ask');

select * from finish();
rollback;
