-- `assinatura_quadro`: a fingerprint of what the orders board shows, so a periodic reload that would
-- change nothing costs one small answer instead of every open order. It covers whole rows (the order,
-- its customer, its device): a change the board does not show also changes it, which costs one read
-- and never hides a change. The filter is the board's: `p_status`, and delivered orders only from
-- `p_corte`. Row security applies (security invoker), so it sees what the caller's read would see.

create or replace function public.assinatura_quadro(p_status text[], p_corte timestamptz)
returns text
language sql stable
security invoker
set search_path = ''
as $$
  select count(*)::text || ':' || md5(coalesce(string_agg(
    md5(o::text || coalesce(c::text, '') || coalesce(a::text, '')), '' order by o.id), ''))
  from public.ordens o
  left join public.clientes c on c.id = o.cliente_id
  left join public.aparelhos a on a.id = o.aparelho_id
  where o.status = any (p_status)
    and (o.status <> 'entregue' or o.data_entrega >= p_corte)
$$;

revoke all on function public.assinatura_quadro(text[], timestamptz) from public, anon, authenticated;
grant execute on function public.assinatura_quadro(text[], timestamptz) to authenticated;

insert into public.migracoes_aplicadas (versao) values ('0010_assinatura_quadro') on conflict do nothing;

notify pgrst, 'reload schema';
