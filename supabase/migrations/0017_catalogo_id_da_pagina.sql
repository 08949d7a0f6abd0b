-- A new stock item or catalogue service takes the id the page made for it, so a save whose answer was
-- lost may be sent again: the primary key refuses the second row, and the page takes that refusal as
-- done. Without it the item was written twice, its initial quantity entered twice in the statement.

grant insert (id) on public.pecas, public.servicos_catalogo to authenticated;

insert into public.migracoes_aplicadas (versao) values ('0017_catalogo_id_da_pagina') on conflict do nothing;

notify pgrst, 'reload schema';
