-- A shelf count is a snapshot of the balance it was made against; a sale made while the shelf was
-- counted (or while the dialog sat open) must not be undone by the count arriving later.
--
-- Decisions taken here:
-- * `ajustar_estoque` takes `p_saldo_visto`, the balance the person compared the count with. When the
--   balance is no longer that one, the call is refused with SQLSTATE PT409 (HTTP 409) and the message
--   "O saldo mudou enquanto você contava: agora é {n}. Confira e registre de novo."; nothing is written.
--   Null sets the balance to the count whatever it is, as before.
-- * It replaces the four-argument form instead of overloading it: two forms would make a call by named
--   arguments without `p_saldo_visto` ambiguous.

drop function if exists public.ajustar_estoque(uuid, integer, text, boolean);

create or replace function public.ajustar_estoque(
  p_peca_id uuid, p_contado integer, p_motivo text default null, p_perda boolean default false,
  p_saldo_visto integer default null
) returns integer
language plpgsql volatile security definer
set search_path = ''
as $$
declare
  v_tenant uuid := public.exigir_loja();
  v_saldo integer;
  v_diferenca integer;
begin
  if p_contado is null or p_contado < 0 then
    raise exception using message = 'A quantidade contada tem que ser 0 ou mais.', errcode = '22023';
  end if;
  select p.estoque into v_saldo from public.pecas p where p.id = p_peca_id and p.tenant_id = v_tenant for update;
  if not found then
    raise exception using message = 'Item não encontrado no estoque desta loja.', errcode = 'P0002';
  end if;
  if p_saldo_visto is not null and p_saldo_visto <> v_saldo then
    raise exception using
      message = format('O saldo mudou enquanto você contava: agora é %s. Confira e registre de novo.', v_saldo),
      errcode = 'PT409';
  end if;
  v_diferenca := p_contado - v_saldo;
  if v_diferenca <> 0 then
    perform public.registrar_movimento(p_peca_id,
      case when v_diferenca < 0 and coalesce(p_perda, false) then 'perda' else 'ajuste' end,
      v_diferenca, 'Conferência', p_observacao => nullif(btrim(p_motivo), ''));
  end if;
  return v_diferenca;
end
$$;

revoke all on function public.ajustar_estoque(uuid, integer, text, boolean, integer) from public, anon, authenticated;
grant execute on function public.ajustar_estoque(uuid, integer, text, boolean, integer) to authenticated;

insert into public.migracoes_aplicadas (versao) values ('0007_contagem_saldo_visto') on conflict do nothing;

notify pgrst, 'reload schema';
